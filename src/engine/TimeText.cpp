#include "TimeText.h"

#include <charconv>
#include <cstdint>
#include <limits>

namespace {

template <typename Integer>
void WriteDecimal(Integer value, std::string& NumberText) {
  char digits[std::numeric_limits<Integer>::digits10 + 2];
  const auto written = std::to_chars(std::begin(digits), std::end(digits), value);
  NumberText.assign(digits, written.ptr);
}

void AppendField(std::int32_t value, std::string& DisplayText, std::string& NumberText) {
  if (value < 10) DisplayText += '0';
  WriteDecimal(value, NumberText);
  DisplayText += NumberText;
}

// The largest whole number not above 10 x fraction + 1/2, computed exactly.
// The fraction, read through the one six-byte decoder, is S x 2^k with a
// 40-bit integer S, so 10 x S needs only 44 bits and every step below is
// integer arithmetic without rounding. States the counter never reaches (a
// negative or huge fraction) still get a defined answer, saturated where it
// would not fit.
std::int64_t TenthsFigure(const SixByteReal& fraction) {
  const Extended value = SixByteRealToExtended(fraction);
  if (value.Exponent == 0) return 0;
  constexpr int droppedBits = 64 - 40;  // the significand's bits below the 40 a six-byte value has
  const auto significand = static_cast<std::int64_t>(value.Significand >> droppedBits);
  const std::int64_t tenfold = value.Negative ? -10 * significand : 10 * significand;
  const int exponent = value.Exponent - Extended::Bias - 39;  // value = significand x 2^exponent

  if (exponent >= 0) {
    if (exponent > 62 - 44) {
      return tenfold < 0 ? std::numeric_limits<std::int64_t>::min()
                         : std::numeric_limits<std::int64_t>::max();
    }
    return tenfold * (std::int64_t{1} << exponent);
  }
  const int shift = -exponent;
  if (shift > 60) return 0;  // |10 x fraction| < 2^-16: rounds to 0 either way
  // floor((2 x tenfold + 2^shift) / 2^(shift + 1)); >> on a negative number
  // is a floor division by a power of two.
  return (2 * tenfold + (std::int64_t{1} << shift)) >> (shift + 1);
}

}  // namespace

const std::string& FormatElapsedTime(const TElapsedTime& ElapsedTime, std::string& DisplayText,
                                     std::string& NumberText) {
  DisplayText.clear();
  AppendField(ElapsedTime.Days, DisplayText, NumberText);
  DisplayText += ':';
  AppendField(ElapsedTime.Hours, DisplayText, NumberText);
  DisplayText += ':';
  AppendField(ElapsedTime.Minutes, DisplayText, NumberText);
  DisplayText += ':';
  AppendField(ElapsedTime.Seconds, DisplayText, NumberText);
  DisplayText += '.';
  WriteDecimal(TenthsFigure(ElapsedTime.Fraction), NumberText);
  DisplayText += NumberText;
  return DisplayText;
}
