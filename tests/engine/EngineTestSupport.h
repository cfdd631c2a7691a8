#pragma once

// Helpers for the engine tests: readable six-byte and extended values, and
// an exact model of six-byte values as whole multiples of 2^-43, computed
// without the engine's conversions so that it can judge them.

#include "Extended.h"
#include "SixByteReal.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <cstdio>
#include <initializer_list>
#include <ostream>

inline SixByteReal Six(std::initializer_list<unsigned> bytes) {
  SixByteReal value;
  int i = 0;
  for (unsigned b : bytes) value.Bytes[i++] = static_cast<std::uint8_t>(b);
  return value;
}

inline void PrintTo(const SixByteReal& value, std::ostream* out) {
  for (int i = 0; i < 6; ++i) {
    char hex[4];
    std::snprintf(hex, sizeof hex, "%02X", value.Bytes[i]);
    *out << (i ? " " : "") << hex;
  }
}

inline void PrintTo(const Extended& value, std::ostream* out) {
  char text[48];
  std::snprintf(text, sizeof text, "%s%04X:%016llX", value.Negative ? "-" : "+",
                unsigned{value.Exponent}, static_cast<unsigned long long>(value.Significand));
  *out << text;
}

// A value in [0, 1) that is a whole multiple of 2^-43, as that multiple.
inline std::uint64_t Units(const SixByteReal& value) {
  const auto& b = value.Bytes;
  if (b[0] == 0) return 0;
  std::uint64_t significand = b[5] & 0x7Fu;
  for (int i = 4; i >= 1; --i) significand = (significand << 8) | b[i];
  significand |= std::uint64_t{1} << 39;
  // value = significand x 2^(e - 129 - 39) = significand x 2^(e - 125) units
  const int shift = b[0] - 125;
  EXPECT_TRUE(shift <= 3 && shift > -40 && (b[5] & 0x80u) == 0) << "outside [0, 1)";
  if (shift >= 0) return significand << shift;
  EXPECT_EQ(significand & ((std::uint64_t{1} << -shift) - 1), 0u) << "not a whole number of units";
  return significand >> -shift;
}

// The six-byte value of a whole number of 2^-43 units, which must fit in 40
// significant bits.
inline SixByteReal FromUnits(std::uint64_t units) {
  if (units == 0) return {};
  const int top = 63 - std::countl_zero(units);
  const int drop = top > 39 ? top - 39 : 0;
  EXPECT_EQ(units & ((std::uint64_t{1} << drop) - 1), 0u) << "needs more than 40 bits";
  const std::uint64_t significand = drop ? units >> drop : units << (39 - top);
  SixByteReal value;
  value.Bytes[0] = static_cast<std::uint8_t>(top + 86);  // 2^top units = 2^(top - 43)
  for (int i = 1; i <= 5; ++i) value.Bytes[i] = static_cast<std::uint8_t>(significand >> (8 * (i - 1)));
  value.Bytes[5] &= 0x7Fu;
  return value;
}
