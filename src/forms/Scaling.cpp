#include "Scaling.h"

#include <algorithm>
#include <cstdint>

int MulDiv(int value, int multiplier, int divisor) {
  const std::int64_t product = std::int64_t{value} * multiplier;
  const std::int64_t half = divisor / 2;
  const std::int64_t rounded = product >= 0 ? (product + half) / divisor : (product - half) / divisor;
  return static_cast<int>(rounded);
}

TPoint CentredPosition(TSize screen, TSize window) {
  return {std::max(0, (screen.Width - window.Width) / 2), std::max(0, (screen.Height - window.Height) / 2)};
}
