#include "ElapsedTime.h"

namespace {

// 0.1 rounded to 64 bits: CD CC CC CC CC CC CC CC FB 3F in memory.
constexpr Extended OneTenth{false, 0x3FFB, 0xCCCCCCCCCCCCCCCD};
constexpr Extended One{false, 0x3FFF, std::uint64_t{1} << 63};

// Days has no bound and no check; wrapping (rather than undefined
// behaviour) is what it does some six million years from now.
std::int32_t Incremented(std::int32_t value) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(value) + 1u);
}

}  // namespace

void TElapsedTime::Tick() {
  Fraction = ExtendedToSixByteReal(SixByteRealToExtended(Fraction) + OneTenth);

  // The test is on the stored, rounded value: that is what makes the tenth
  // tick carry.
  const Extended stored = SixByteRealToExtended(Fraction);
  if (IsAtLeast(stored, One)) {
    Fraction = ExtendedToSixByteReal(stored - One);
    ++Seconds;
  }
  // Each limit is subtracted rather than the field zeroed; a field is never
  // more than one over its limit, so it comes to the same thing.
  if (Seconds >= 60) {
    Seconds -= 60;
    ++Minutes;
  }
  if (Minutes >= 60) {
    Minutes -= 60;
    ++Hours;
  }
  if (Hours >= 24) {
    Hours -= 24;
    Days = Incremented(Days);
  }
}

void TElapsedTime::Reset() {
  Days = 0;
  Hours = 0;
  Minutes = 0;
  Seconds = 0;
  Fraction = SixByteReal{};
}
