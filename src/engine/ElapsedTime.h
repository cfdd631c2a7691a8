#pragma once

#include "SixByteReal.h"

#include <cstdint>

// The stopwatch's whole notion of time: whole days, hours, minutes and
// seconds, and the part of the current second in a six-byte float to which
// every tick adds one tenth.
//
// Time is counted, not measured: nothing here reads a clock. The six-byte
// rounding is what makes every tenth tick carry exactly one second, so the
// fraction must stay a SixByteReal and the sums must go through Extended.
//
// All-zero is the stopped-at-zero state, and the type is trivial so that a
// static instance starts there without any code running. It knows nothing
// of timers or windows.
struct TElapsedTime {
  std::int32_t Days;     // 0 and up, unbounded
  std::int32_t Hours;    // 0 to 23
  std::int32_t Minutes;  // 0 to 59
  std::int32_t Seconds;  // 0 to 59
  SixByteReal Fraction;  // 0 or more and below 1

  // Adds one tenth of a second and performs every carry.
  void Tick();
  // Back to zero.
  void Reset();
};
