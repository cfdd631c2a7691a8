#pragma once

#include "Extended.h"

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>

// A six-byte binary floating-point number. Read as one little-endian 48-bit
// word: bits 0-7 hold the exponent biased by 129 (0 means the value is zero,
// whatever the other bytes hold), bits 8-46 the 39 fraction bits below an
// implied leading 1, and bit 47 the sign. There are no denormals, infinities
// or NaNs; the range is 2^-128 up to just below 2^127.
//
// It is only storage: all arithmetic happens on Extended values, converted
// on every read and every write.
struct SixByteReal {
  std::array<std::uint8_t, 6> Bytes{};

  // The bytes as one little-endian 48-bit word, and back. On little-endian
  // machines this is a 4-byte and a 2-byte access of exactly the sizes that
  // wrote them, which keeps the tick's read-after-write fast.
  std::uint64_t Word() const {
    if constexpr (std::endian::native == std::endian::little) {
      std::uint32_t low;
      std::uint16_t high;
      std::memcpy(&low, Bytes.data(), 4);
      std::memcpy(&high, Bytes.data() + 4, 2);
      return low | std::uint64_t{high} << 32;
    } else {
      std::uint64_t word = 0;
      for (int i = 5; i >= 0; --i) word = (word << 8) | Bytes[i];
      return word;
    }
  }
  static SixByteReal FromWord(std::uint64_t word) {
    SixByteReal value;
    if constexpr (std::endian::native == std::endian::little) {
      const auto low = static_cast<std::uint32_t>(word);
      const auto high = static_cast<std::uint16_t>(word >> 32);
      std::memcpy(value.Bytes.data(), &low, 4);
      std::memcpy(value.Bytes.data() + 4, &high, 2);
    } else {
      for (int i = 0; i < 6; ++i) value.Bytes[i] = static_cast<std::uint8_t>(word >> (8 * i));
    }
    return value;
  }

  friend bool operator==(const SixByteReal&, const SixByteReal&) = default;
};

// Exact; never fails.
Extended SixByteRealToExtended(const SixByteReal& value);

// Rounds the significand to 40 bits by adding the first dropped bit (to
// nearest, ties away from zero, the bits below that one unread). A rounded
// magnitude below 2^-128 becomes zero, a negative one included; one of 2^127
// or more, infinities and NaNs included, raises EOverflow.
SixByteReal ExtendedToSixByteReal(const Extended& value);
