/*
 * Converts between the six-byte storage format and Extended. Widening is exact because it only
 * appends 24 zero bits; narrowing rounds them away and can throw EOverflow.
 */
#include "SixByteReal.h"

#include "EOverflow.h"

namespace {

// Adds to a six-byte exponent to give the extended one: 16383 - 129.
constexpr int ExponentOffset = Extended::Bias - 129;
constexpr int DroppedBits = 64 - 40;
constexpr std::uint64_t FractionMask = (std::uint64_t{1} << 39) - 1;
constexpr std::uint64_t SignBit = std::uint64_t{1} << 47;

}  // namespace

Extended SixByteRealToExtended(const SixByteReal& value) {
  const std::uint64_t word = value.Word();
  const auto exponent = static_cast<std::uint16_t>(word & 0xFF);
  if (exponent == 0) return {};
  const std::uint64_t fraction = (word >> 8) & FractionMask;
  const std::uint64_t significand40 = (std::uint64_t{1} << 39) | fraction;
  return {(word & SignBit) != 0, static_cast<std::uint16_t>(exponent + ExponentOffset),
          significand40 << DroppedBits};
}

SixByteReal ExtendedToSixByteReal(const Extended& value) {
  // One tenth, CCCCCCCCCCCCCCCD, has its first dropped bit set and becomes CCCCCCCCCD.
  std::uint64_t significand40 =
      (value.Significand >> DroppedBits) + ((value.Significand >> (DroppedBits - 1)) & 1);
  int exponent = value.Exponent - ExponentOffset;
  // Rounding up forty one-bits gives 2^40; halving it and raising the exponent keeps the value.
  if (significand40 == std::uint64_t{1} << 40) {
    significand40 = std::uint64_t{1} << 39;
    ++exponent;
  }
  // Tested after the carry, which can lift exponent 0 to a storable 1.
  if (exponent <= 0) return {};
  if (exponent > 255) throw EOverflow();

  const std::uint64_t fraction = significand40 & FractionMask;
  return SixByteReal::FromWord(static_cast<std::uint64_t>(exponent) | fraction << 8 |
                               (value.Negative ? SignBit : 0));
}
