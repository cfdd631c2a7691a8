#pragma once

#include <array>
#include <cstdint>

// An 80-bit extended-precision value, laid out as the x87 unit keeps it: a
// sign, a 15-bit exponent biased by 16383 and a 64-bit significand whose
// leading bit is stored, not implied.
//
// Addition and subtraction round to the 64-bit significand, to nearest with
// ties to even, and are done in integer arithmetic, so every result is the
// same bit for bit on every CPU and compiler. Special operands get the
// x87's answers with its exceptions masked: overflow gives an infinity,
// tiny results are denormalised, invalid operations give the "indefinite"
// NaN and NaNs propagate as the x87 propagates them.
//
// It does not multiply or divide, offers no other rounding mode and raises
// no error; the stopwatch needs nothing more.
struct Extended {
  bool Negative = false;
  std::uint16_t Exponent = 0;     // biased by 16383; 0 for zeros and denormals
  std::uint64_t Significand = 0;  // the leading bit is bit 63

  static constexpr int Bias = 16383;
  static constexpr std::uint16_t MaxExponent = 0x7FFF;  // infinities and NaNs

  // The ten bytes of the x87 memory format, lowest first.
  static Extended FromBytes(const std::array<std::uint8_t, 10>& bytes);
  std::array<std::uint8_t, 10> ToBytes() const;

  // Same encoding, bit for bit (so +0 differs from -0 and a NaN equals itself).
  friend bool operator==(const Extended&, const Extended&) = default;
};

Extended operator+(const Extended& a, const Extended& b);
Extended operator-(const Extended& a, const Extended& b);

// x >= y by value; false when either is a NaN or an unsupported encoding.
bool IsAtLeast(const Extended& x, const Extended& y);
