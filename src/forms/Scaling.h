#pragma once

#include "Native.h"

// The arithmetic of fitting a window designed at 96 pixels per inch with a
// 13-pixel text height to the user's screen, and of placing it there.

// value x multiplier / divisor, rounded to the nearest whole number, halves
// away from zero.
int MulDiv(int value, int multiplier, int divisor);

// Where a window designed at a place relative to the primary monitor's
// top-left corner goes on the screen.
TPoint OnPrimaryScreen(TRect primary, TPoint designed);

// Where a window of the given outer size sits centred on the monitor; a
// window larger than the monitor starts at its edge on that axis, never
// beyond.
TPoint CentredPosition(TRect monitor, TSize window);

// Where a window of the given outer size goes so that it lies inside the
// work area: moved just enough, and when it is larger than the area, with
// its top-left corner inside. A window that fits where it is stays there.
TPoint FitIntoWorkArea(TPoint place, TSize window, TRect workArea);
