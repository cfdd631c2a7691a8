/*
 * Pure integer arithmetic on sizes and screen rectangles, with no state.
 */
#include "Scaling.h"

#include <algorithm>
#include <cstdint>

// The product is 64-bit so it cannot overflow. Half the divisor is added away from zero before the
// truncating division: 5 x 1 / 2 gives 3, and -5 gives -3. The divisor must not be zero.
int MulDiv(int value, int multiplier, int divisor) {
  const std::int64_t product = std::int64_t{value} * multiplier;
  const std::int64_t half = divisor / 2;
  const std::int64_t rounded = product >= 0 ? (product + half) / divisor : (product - half) / divisor;
  return static_cast<int>(rounded);
}

TPoint OnPrimaryScreen(TRect primary, TPoint designed) {
  return {primary.Left + designed.X, primary.Top + designed.Y};
}

TPoint CentredPosition(TRect monitor, TSize window) {
  const int width = monitor.Right - monitor.Left, height = monitor.Bottom - monitor.Top;
  return {monitor.Left + std::max(0, (width - window.Width) / 2),
          monitor.Top + std::max(0, (height - window.Height) / 2)};
}

TPoint FitIntoWorkArea(TPoint place, TSize window, TRect workArea) {
  // The far edge first, then the near one, so the near edge wins.
  const auto fit = [](int at, int size, int low, int high) { return std::max(low, std::min(at, high - size)); };
  // On a work area from 0 to 1920, a window 800 wide at 1500 moves to 1120; one 2000 wide starts
  // at 0.
  return {fit(place.X, window.Width, workArea.Left, workArea.Right),
          fit(place.Y, window.Height, workArea.Top, workArea.Bottom)};
}
