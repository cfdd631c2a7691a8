/*
 * Gives the same generated operands to Extended and to the processor's long double and requires
 * equal results. RandomExtended favours awkward operands over plain random ones, and ToHardware
 * and FromHardware carry the raw bytes across. The six-byte format has no hardware counterpart, so
 * its expected values are built from long double operations instead. Each test seeds its own
 * generator with a constant, so a failure can be repeated.
 */
#include "EOverflow.h"
#include "EngineTestSupport.h"
#include "Extended.h"
#include "SixByteReal.h"

#include <cfloat>
#include <cmath>
#include <cstring>
#include <random>

// Compares the integer arithmetic and both conversions with the x87 unit
// itself, on millions of seeded random inputs. Only GCC and Clang on x86
// give long double the x87 format; everywhere else the test says so and
// skips.

#if (defined(__x86_64__) || defined(__i386__)) && LDBL_MANT_DIG == 64
#define QUENTRO_HAVE_X87 1
#endif

namespace {

#ifdef QUENTRO_HAVE_X87

// The extended format stores the leading 1 of its significand, and this is that bit. Normal
// numbers have it set.
constexpr std::uint64_t Top = std::uint64_t{1} << 63;

// A long double takes 12 or 16 bytes in memory, but only the first ten hold the value, so just
// those are copied in both directions.
long double ToHardware(const Extended& x) {
  const auto bytes = x.ToBytes();
  long double value = 0;
  std::memcpy(&value, bytes.data(), bytes.size());
  return value;
}

Extended FromHardware(long double value) {
  std::array<std::uint8_t, 10> bytes;
  std::memcpy(bytes.data(), &value, bytes.size());
  return Extended::FromBytes(bytes);
}

class RandomExtended {
public:
  explicit RandomExtended(std::uint64_t seed) : random_(seed) {}

  std::uint64_t Bits() { return random_(); }
  // Gives 0 to n - 1; n must be above zero because it is the divisor.
  int Below(int n) { return static_cast<int>(random_() % static_cast<std::uint64_t>(n)); }
  bool Coin() { return (random_() & 1) != 0; }

  // Both bounds are included. The defaults leave out exponent 0 (zeros and denormals) and 0x7FFF
  // (infinities and NaNs). Braces evaluate left to right, which keeps the order of the random
  // draws fixed.
  Extended Normal(int lowest = 1, int highest = 0x7FFE) {
    return {Coin(), static_cast<std::uint16_t>(lowest + Below(highest - lowest + 1)), Bits() | Top};
  }

  // Any of the 2^80 encodings: NaNs, unnormals and pseudo-denormals included.
  Extended Anything() { return {Coin(), static_cast<std::uint16_t>(Bits() & 0x7FFF), Bits()}; }

  // Zeros, infinities, NaNs, the extremes of the range, and encodings with a wrong top bit, which
  // random draws would seldom or never hit exactly.
  Extended Special() {
    static const Extended specials[] = {
        {false, 0, 0}, {true, 0, 0}, {false, 0x7FFF, Top}, {true, 0x7FFF, Top},
        {false, 0x7FFF, 0xC000000000000000}, {true, 0x7FFF, 0xC000000000000001},
        {false, 0x7FFF, 0x8000000000000001}, {false, 0x7FFF, 0x4000000000000000},
        {false, 0x7FFF, 0}, {false, 0x4000, 0x4000000000000000}, {true, 0, Top | 5},
        {false, 0, 1}, {false, 1, Top}, {true, 0x7FFE, ~std::uint64_t{0}}};
    return specials[Below(std::size(specials))];
  }

  // A second operand whose bits below the first one's last place are
  // exactly a half, or a hair either side of it.
  Extended NearTie(const Extended& a) {
    const int d = 1 + Below(66);
    // The second exponent would drop to 0 or below, so an ordinary number is returned instead.
    if (a.Exponent <= d) return Normal();
    std::uint64_t significand = Bits() | Top;
    if (d < 64) {
      // With d = 4 the second operand's low four bits fall below the first one's last place. They
      // become 1000, exactly half, and the next step makes them 0111, 1000 or 1001.
      const std::uint64_t low = std::uint64_t{1} << (d - 1);
      significand = (significand & ~((low << 1) - 1)) | low;
      significand += static_cast<std::uint64_t>(Below(3)) - 1;  // -1, 0 or +1
      // With d = 1 and all bits set, adding one wraps to zero; this makes the number normal again.
      significand |= Top;
    }
    return {Coin(), static_cast<std::uint16_t>(a.Exponent - d), significand};
  }

  std::pair<Extended, Extended> Pair() {
    switch (Below(6)) {
      case 0: return {Anything(), Anything()};
      case 1: {
        const Extended a = Normal(80, 0x7FFE);
        // The exponent starts at 80 and d is at most 69, so the second operand stays normal.
        // Distances above 64 push it wholly below the first one's last place.
        const int d = Below(70);
        return {a, {Coin(), static_cast<std::uint16_t>(a.Exponent - d), Bits() | Top}};
      }
      case 2: {
        const Extended a = Normal();
        return {a, NearTie(a)};
      }
      // Both exponents lie near the top, so that sums can overflow to infinity.
      case 3: return {Normal(0x7FFB, 0x7FFE), Normal(0x7FB0, 0x7FFE)};
      case 4: {
        // denormals and the bottom of the normal range
        auto low = [this] {
          const int exponent = Below(4);
          const std::uint64_t bits = Bits();
          return Extended{Coin(), static_cast<std::uint16_t>(exponent),
                          exponent == 0 ? bits >> (1 + Below(63)) : bits | Top};
        };
        return {low(), low()};
      }
      default: return {Special(), Coin() ? Special() : Normal()};
    }
  }

private:
  std::mt19937_64 random_;
};

// The six-byte rounding, done with the hardware's own scaling and flooring
// rather than with bit fields.
SixByteReal ReferenceToSixByteReal(long double value, bool& overflow) {
  overflow = false;
  const long double magnitude = std::fabs(value);
  if (magnitude == 0) return {};
  int exponent = 0;
  const long double mantissa = std::frexp(magnitude, &exponent);  // in [0.5, 1)
  // Keeps 41 bits, one more than the result holds. Adding one and halving then rounds a half away
  // from zero: 5 becomes 3, and 4 becomes 2.
  const auto top41 = static_cast<std::uint64_t>(std::floor(std::ldexp(mantissa, 41)));
  std::uint64_t significand = (top41 + 1) >> 1;
  // Rounding up all ones gives 2^40, one bit too many, so the significand is halved and the
  // exponent raised.
  if (significand == std::uint64_t{1} << 40) {
    significand >>= 1;
    ++exponent;
  }
  // frexp gives a mantissa from 0.5, while the stored form starts at 1, hence the - 1. The value
  // 1.0 comes back as 0.5 with exponent 1, so e is 129.
  const int e = exponent - 1 + 129;
  if (e <= 0) return {};
  if (e > 255) {
    overflow = true;
    return {};
  }
  SixByteReal result;
  result.Bytes[0] = static_cast<std::uint8_t>(e);
  for (int i = 1; i <= 5; ++i) result.Bytes[i] = static_cast<std::uint8_t>(significand >> (8 * (i - 1)));
  // The top bit of the last byte is the significand's leading 1, which is implied, so the sign
  // takes its place.
  result.Bytes[5] = static_cast<std::uint8_t>((result.Bytes[5] & 0x7F) | (std::signbit(value) ? 0x80 : 0));
  return result;
}

#endif

TEST(ExtendedDifferential, AdditionSubtractionAndComparisonMatchTheX87) {
#ifndef QUENTRO_HAVE_X87
  GTEST_SKIP() << "long double is not the x87 extended format on this platform";
#else
  RandomExtended random(0x5EED0001);
  for (int i = 0; i < 2'000'000; ++i) {
    const auto [a, b] = random.Pair();
    const long double ha = ToHardware(a);
    const long double hb = ToHardware(b);
    // Results are compared as Extended: as long double, a NaN would not equal itself and +0 would
    // equal -0.
    ASSERT_EQ(a + b, FromHardware(ha + hb)) << testing::PrintToString(a) << " + " << testing::PrintToString(b);
    ASSERT_EQ(a - b, FromHardware(ha - hb)) << testing::PrintToString(a) << " - " << testing::PrintToString(b);
    // With a NaN on either side the hardware's >= is false, and IsAtLeast has to agree.
    ASSERT_EQ(IsAtLeast(a, b), ha >= hb) << testing::PrintToString(a) << " >= " << testing::PrintToString(b);
  }
#endif
}

TEST(ExtendedDifferential, SixByteRealToExtendedMatchesTheX87) {
#ifndef QUENTRO_HAVE_X87
  GTEST_SKIP() << "long double is not the x87 extended format on this platform";
#else
  RandomExtended random(0x5EED0002);
  for (int i = 0; i < 1'000'000; ++i) {
    SixByteReal value;
    for (auto& b : value.Bytes) b = static_cast<std::uint8_t>(random.Bits());
    // A zero first byte means zero whatever the other bytes hold, even the sign. Chance alone
    // would give it once in 256 values.
    if (i % 16 == 0) value.Bytes[0] = 0;
    std::uint64_t fraction = value.Bytes[5] & 0x7F;
    for (int b = 4; b >= 1; --b) fraction = (fraction << 8) | value.Bytes[b];
    long double expected = 0;
    if (value.Bytes[0] != 0) {
      // An exponent byte of 129 with fraction 0 gives 1.0; the fraction counts units of 2^-39.
      expected = std::ldexp(1.0L + std::ldexp(static_cast<long double>(fraction), -39), value.Bytes[0] - 129);
      if (value.Bytes[5] & 0x80) expected = -expected;
    }
    ASSERT_EQ(SixByteRealToExtended(value), FromHardware(expected)) << testing::PrintToString(value);
  }
#endif
}

TEST(ExtendedDifferential, ExtendedToSixByteRealMatchesTheHardwareRounding) {
#ifndef QUENTRO_HAVE_X87
  GTEST_SKIP() << "long double is not the x87 extended format on this platform";
#else
  RandomExtended random(0x5EED0003);
  for (int i = 0; i < 1'000'000; ++i) {
    Extended value;
    switch (i % 4) {
      // The six-byte exponent is this one less 16254. Before rounding, 16254 gives 0, which
      // becomes zero, and 16510 gives 256, which overflows.
      case 0: value = random.Normal(16254 - 2, 16510 + 2); break;  // around both ends of the range
      case 1: value = random.Normal(); break;
      case 2: {
        // right at a rounding boundary of the 40-bit significand
        value = random.Normal(16200, 16520);
        // Going from 64 to 40 bits drops 24, and bit 23 is half of the last kept place. The bits
        // below it are zero for an exact tie or random for more than half; taking one off a tie
        // lands just under it.
        value.Significand = (value.Significand & ~((std::uint64_t{1} << 24) - 1)) |
                            (std::uint64_t{1} << 23) | (random.Coin() ? 0 : (random.Bits() & 0x7FFFFF));
        if (random.Coin()) value.Significand -= 1;
        value.Significand |= Top;
        break;
      }
      default: value = random.Special(); break;
    }
    // Exponent 0 must go with a clear top bit and any other exponent with a set one, so a case
    // such as exponent 0 with Top | 5 is left out.
    const bool canonical = (value.Exponent == 0) == ((value.Significand & Top) == 0);
    if (!canonical) continue;  // only encodings the hardware itself produces
    const long double hardware = ToHardware(value);
    bool overflow = false;
    const SixByteReal expected = ReferenceToSixByteReal(hardware, overflow);
    // The six-byte format has neither infinities nor NaNs, so the conversion is expected to throw
    // for both.
    if (std::isnan(hardware) || std::isinf(hardware)) overflow = true;
    if (overflow) {
      ASSERT_THROW(ExtendedToSixByteReal(value), EOverflow) << testing::PrintToString(value);
    } else {
      ASSERT_EQ(ExtendedToSixByteReal(value), expected) << testing::PrintToString(value);
    }
  }
#endif
}

}  // namespace
