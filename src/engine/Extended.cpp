#include "Extended.h"

#include <algorithm>
#include <bit>
#include <utility>

namespace {

constexpr std::uint64_t LeadingBit = std::uint64_t{1} << 63;
constexpr std::uint64_t QuietBit = std::uint64_t{1} << 62;

// The x87's answer to an invalid operation.
constexpr Extended Indefinite{true, Extended::MaxExponent, LeadingBit | QuietBit};

enum class Kind { Zero, Finite, Infinity, NaN, Unsupported };

Kind Classify(const Extended& x) {
  const bool leading = (x.Significand & LeadingBit) != 0;
  if (x.Exponent == Extended::MaxExponent) {
    if (!leading) return Kind::Unsupported;  // pseudo-infinity, pseudo-NaN
    return (x.Significand << 1) == 0 ? Kind::Infinity : Kind::NaN;
  }
  if (x.Exponent == 0) return x.Significand == 0 ? Kind::Zero : Kind::Finite;
  return leading ? Kind::Finite : Kind::Unsupported;  // an unnormal
}

bool IsSignalling(const Extended& nan) { return (nan.Significand & QuietBit) == 0; }

Extended Quieted(Extended nan) {
  nan.Significand |= QuietBit;
  return nan;
}

// As the x87 picks: a quiet NaN beats a signalling one; between two of the
// same kind the larger significand wins, and on a tie the positive one.
Extended PropagateNaN(const Extended& a, Kind ka, const Extended& b, Kind kb) {
  if (ka != Kind::NaN) return Quieted(b);
  if (kb != Kind::NaN) return Quieted(a);
  if (IsSignalling(a) != IsSignalling(b)) return IsSignalling(a) ? b : a;
  if (a.Significand != b.Significand) return Quieted(a.Significand > b.Significand ? a : b);
  return Quieted(a.Negative ? b : a);
}

// A 128-bit unsigned working value: the 64-bit significand in High and the
// bits below it in Low. Shifts that lose bits OR them into bit 0 ("sticky"),
// which is all that rounding to nearest needs to know about them.
struct Wide {
  std::uint64_t High = 0;
  std::uint64_t Low = 0;
};

Wide ShiftRightSticky(Wide x, int n) {
  if (n == 0) return x;
  if (n >= 128) return {0, (x.High | x.Low) != 0 ? 1u : 0u};
  if (n >= 64) {
    const int m = n - 64;
    const std::uint64_t lost = m == 0 ? x.Low : x.Low | (x.High << (64 - m));
    return {0, (m == 0 ? x.High : x.High >> m) | (lost != 0 ? 1 : 0)};
  }
  const std::uint64_t lost = x.Low << (64 - n);
  return {x.High >> n, (x.Low >> n) | (x.High << (64 - n)) | (lost != 0 ? 1 : 0)};
}

Wide ShiftLeft(Wide x, int n) {
  if (n == 0) return x;
  if (n >= 64) return {x.Low << (n - 64), 0};
  return {(x.High << n) | (x.Low >> (64 - n)), x.Low << n};
}

int CountLeadingZeros(Wide x) {
  return x.High != 0 ? std::countl_zero(x.High) : 64 + std::countl_zero(x.Low);
}

// A finite value with its exponent read as the hardware reads it: denormals
// (biased exponent 0) count as exponent 1 with the leading bit clear.
struct Unpacked {
  bool Negative;
  int Exponent;
  std::uint64_t Significand;
};

Unpacked Unpack(const Extended& x) {
  return {x.Negative, x.Exponent == 0 ? 1 : int{x.Exponent}, x.Significand};
}

bool MagnitudeBelow(const Unpacked& x, const Unpacked& y) {
  return x.Exponent < y.Exponent || (x.Exponent == y.Exponent && x.Significand < y.Significand);
}

// Normalises a non-zero exact result, rounds it to 64 bits (nearest, ties to
// even) and encodes it, denormalising below the normal range and turning an
// overflow into an infinity.
Extended Round(bool negative, int exponent, Wide value) {
  const int shift = std::min(CountLeadingZeros(value), exponent - 1);
  value = ShiftLeft(value, shift);
  exponent -= shift;

  std::uint64_t significand = value.High;
  const bool half = (value.Low & LeadingBit) != 0;
  const bool aboveHalf = (value.Low << 1) != 0;
  if (half && (aboveHalf || (significand & 1) != 0)) {
    if (++significand == 0) {
      significand = LeadingBit;
      ++exponent;
    }
  }
  if (exponent >= Extended::MaxExponent) return {negative, Extended::MaxExponent, LeadingBit};
  if ((significand & LeadingBit) == 0) return {negative, 0, significand};
  return {negative, static_cast<std::uint16_t>(exponent), significand};
}

Extended Negated(Extended x) {
  // A NaN keeps its sign through a subtraction.
  if (Classify(x) != Kind::NaN) x.Negative = !x.Negative;
  return x;
}

}  // namespace

Extended Extended::FromBytes(const std::array<std::uint8_t, 10>& bytes) {
  Extended x;
  for (int i = 7; i >= 0; --i) x.Significand = (x.Significand << 8) | bytes[i];
  const unsigned top = bytes[8] | (unsigned{bytes[9]} << 8);
  x.Exponent = static_cast<std::uint16_t>(top & MaxExponent);
  x.Negative = (top & 0x8000u) != 0;
  return x;
}

std::array<std::uint8_t, 10> Extended::ToBytes() const {
  std::array<std::uint8_t, 10> bytes{};
  for (int i = 0; i < 8; ++i) bytes[i] = static_cast<std::uint8_t>(Significand >> (8 * i));
  const unsigned top = Exponent | (Negative ? 0x8000u : 0u);
  bytes[8] = static_cast<std::uint8_t>(top);
  bytes[9] = static_cast<std::uint8_t>(top >> 8);
  return bytes;
}

Extended operator+(const Extended& a, const Extended& b) {
  const Kind ka = Classify(a);
  const Kind kb = Classify(b);
  if (ka == Kind::Unsupported || kb == Kind::Unsupported) return Indefinite;
  if (ka == Kind::NaN || kb == Kind::NaN) return PropagateNaN(a, ka, b, kb);
  if (ka == Kind::Infinity || kb == Kind::Infinity) {
    if (ka == kb && a.Negative != b.Negative) return Indefinite;
    return ka == Kind::Infinity ? a : b;
  }
  if (ka == Kind::Zero && kb == Kind::Zero) return {a.Negative && b.Negative, 0, 0};

  Unpacked larger = Unpack(a);
  Unpacked smaller = Unpack(b);
  if (MagnitudeBelow(larger, smaller)) std::swap(larger, smaller);

  const Wide big{larger.Significand, 0};
  const Wide aligned = ShiftRightSticky({smaller.Significand, 0}, larger.Exponent - smaller.Exponent);
  int exponent = larger.Exponent;
  Wide sum;
  if (larger.Negative == smaller.Negative) {
    sum.Low = big.Low + aligned.Low;
    const std::uint64_t carryIn = sum.Low < big.Low ? 1 : 0;
    sum.High = big.High + aligned.High + carryIn;
    const bool carryOut = sum.High < big.High || (carryIn != 0 && sum.High == big.High);
    if (carryOut) {
      sum = ShiftRightSticky(sum, 1);
      sum.High |= LeadingBit;
      ++exponent;
    }
  } else {
    sum.Low = big.Low - aligned.Low;
    const std::uint64_t borrow = big.Low < aligned.Low ? 1 : 0;
    sum.High = big.High - aligned.High - borrow;
    if (sum.High == 0 && sum.Low == 0) return {};  // exact cancellation gives +0
  }
  return Round(larger.Negative, exponent, sum);
}

Extended operator-(const Extended& a, const Extended& b) { return a + Negated(b); }

bool IsAtLeast(const Extended& x, const Extended& y) {
  const Kind kx = Classify(x);
  const Kind ky = Classify(y);
  if (kx == Kind::NaN || ky == Kind::NaN || kx == Kind::Unsupported || ky == Kind::Unsupported)
    return false;
  const bool xNegative = x.Negative && kx != Kind::Zero;
  const bool yNegative = y.Negative && ky != Kind::Zero;
  if (xNegative != yNegative) return yNegative;
  return xNegative ? !MagnitudeBelow(Unpack(y), Unpack(x)) : !MagnitudeBelow(Unpack(x), Unpack(y));
}
