/*
 * Checks TElapsedTime tick by tick against a table of ten fractions and an exact integer model.
 * Ten ticks add up to one second plus 2^-39, so after n whole seconds the fraction is a table
 * entry plus n times that excess. The tests cover the first second, carries between the fields,
 * Reset, three days of consecutive ticks and sampled seconds centuries away, comparing the clock
 * fields and the fraction separately.
 */
#include "ElapsedTime.h"
#include "EngineTestSupport.h"

#include <array>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace {

// Fraction after k ticks from zero, k = 0..9, and after the tenth tick.
const std::array<SixByteReal, 10> Rhythm = {
    Six({0x00, 0x00, 0x00, 0x00, 0x00, 0x00}), Six({0x7D, 0xCD, 0xCC, 0xCC, 0xCC, 0x4C}),
    Six({0x7E, 0xCD, 0xCC, 0xCC, 0xCC, 0x4C}), Six({0x7F, 0x9A, 0x99, 0x99, 0x99, 0x19}),
    Six({0x7F, 0xCD, 0xCC, 0xCC, 0xCC, 0x4C}), Six({0x80, 0x00, 0x00, 0x00, 0x00, 0x00}),
    Six({0x80, 0x9A, 0x99, 0x99, 0x99, 0x19}), Six({0x80, 0x34, 0x33, 0x33, 0x33, 0x33}),
    Six({0x80, 0xCE, 0xCC, 0xCC, 0xCC, 0x4C}), Six({0x80, 0x68, 0x66, 0x66, 0x66, 0x66})};
// The first byte is the exponent with a bias of 129: 0x5A is 90, and 90 - 129 = -39. This is what
// remains after the tenth tick has carried its whole second.
const SixByteReal TwoToMinus39 = Six({0x5A, 0x00, 0x00, 0x00, 0x00, 0x00});

// Fraction after 10 n + k ticks: exactly w(k) + n x 2^-39.
SixByteReal ExpectedFraction(std::uint64_t n, int k) { return FromUnits(Units(Rhythm[k]) + 16 * n); }

struct Clock {
  std::int32_t Days, Hours, Minutes, Seconds;
};

// Leaves Fraction out, so that a failure shows whether the clock or the fraction went wrong.
Clock ClockOf(const TElapsedTime& t) { return {t.Days, t.Hours, t.Minutes, t.Seconds}; }
bool operator==(const Clock& a, const Clock& b) {
  return a.Days == b.Days && a.Hours == b.Hours && a.Minutes == b.Minutes && a.Seconds == b.Seconds;
}
// GoogleTest finds PrintTo through the argument's namespace, so it must stay beside Clock.
void PrintTo(const Clock& c, std::ostream* out) {
  *out << c.Days << "d " << c.Hours << ":" << c.Minutes << ":" << c.Seconds;
}

// The whole seconds of T ticks, split into fields independently of Tick.
Clock ClockAfter(std::uint64_t ticks) {
  // Ten ticks make a second, and the division drops the unfinished one: 35999 ticks give 3599
  // seconds, which is 0d 0:59:59.
  const std::uint64_t s = ticks / 10;
  return {static_cast<std::int32_t>(s / 86400), static_cast<std::int32_t>(s / 3600 % 24),
          static_cast<std::int32_t>(s / 60 % 60), static_cast<std::int32_t>(s % 60)};
}

TEST(ElapsedTime, FirstTenTicksFollowTheRhythmAndTheTenthCarries) {
  TElapsedTime t{};
  for (int k = 1; k <= 9; ++k) {
    t.Tick();
    SCOPED_TRACE("tick " + std::to_string(k));
    EXPECT_EQ(t.Fraction, Rhythm[k]);
    EXPECT_EQ(ClockOf(t), (Clock{0, 0, 0, 0}));
  }
  t.Tick();
  EXPECT_EQ(t.Fraction, TwoToMinus39);
  EXPECT_EQ(ClockOf(t), (Clock{0, 0, 0, 1}));
}

// Name becomes part of the test's name, so it must be unique among the rows and hold no spaces.
// Before carries the ninth fraction, so that one tick completes the second.
struct CarryRow {
  const char* Name;
  TElapsedTime Before;
  Clock After;
};

void PrintTo(const CarryRow& row, std::ostream* out) { *out << row.Name; }

class ElapsedTimeCarry : public testing::TestWithParam<CarryRow> {};

TEST_P(ElapsedTimeCarry, OneTickFromRowNine) {
  TElapsedTime t = GetParam().Before;
  t.Tick();
  EXPECT_EQ(ClockOf(t), GetParam().After);
  // The remainder does not depend on how far the carry ran, since every row starts from the same
  // fraction.
  EXPECT_EQ(t.Fraction, TwoToMinus39);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, ElapsedTimeCarry,
    testing::Values(
        CarryRow{"SecondsCarryOnTheTenthTick", {0, 0, 0, 3, Rhythm[9]}, {0, 0, 0, 4}},
        CarryRow{"FiftyNineSecondsCarryIntoMinutes", {0, 0, 0, 59, Rhythm[9]}, {0, 0, 1, 0}},
        CarryRow{"MinuteFiftyEightSecondFiftyNineCarriesIntoMinuteFiftyNine",
                 {4, 7, 58, 59, Rhythm[9]}, {4, 7, 59, 0}},
        CarryRow{"FiftyNineMinutesCarryIntoHours", {0, 5, 59, 59, Rhythm[9]}, {0, 6, 0, 0}},
        CarryRow{"LastTenthOfADayCarriesIntoDays", {0, 23, 59, 59, Rhythm[9]}, {1, 0, 0, 0}},
        CarryRow{"DaysBeyondTwoDigitsKeepCounting", {99, 23, 59, 59, Rhythm[9]}, {100, 0, 0, 0}}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST(ElapsedTime, ResetFromAnyStateGivesZeroAndTheRhythmStartsAgain) {
  // The fraction is Rhythm[7] with the sign bit of its last byte set, so Reset has to clear a sign
  // as well.
  TElapsedTime t{12, 3, 4, 5, Six({0x80, 0x34, 0x33, 0x33, 0x33, 0xB3})};
  t.Reset();
  EXPECT_EQ(ClockOf(t), (Clock{0, 0, 0, 0}));
  EXPECT_EQ(t.Fraction, SixByteReal{});
  t.Tick();
  EXPECT_EQ(t.Fraction, Rhythm[1]);
  EXPECT_EQ(ClockOf(t), (Clock{0, 0, 0, 0}));
}

// Real ticks through several days: after every tick the fields hold the
// whole seconds and Fraction holds w(k) + n x 2^-39, so the carry comes on
// every tenth tick and no other.
TEST(ElapsedTime, ThreeDaysOfTicksKeepTheRhythmExactly) {
  TElapsedTime t{};
  constexpr std::uint64_t Day = 864000;
  for (std::uint64_t ticks = 1; ticks <= 3 * Day; ++ticks) {
    t.Tick();
    // Tick 25, for example, expects entry 5 plus two excesses of 2^-39.
    const SixByteReal expected = ExpectedFraction(ticks / 10, static_cast<int>(ticks % 10));
    // FAIL leaves the test at the first mismatch; an EXPECT here could report millions of ticks.
    if (t.Fraction != expected || !(ClockOf(t) == ClockAfter(ticks))) {
      FAIL() << "after " << ticks << " ticks: " << testing::PrintToString(ClockOf(t)) << " "
             << testing::PrintToString(t.Fraction) << ", expected "
             << testing::PrintToString(ClockAfter(ticks)) << " " << testing::PrintToString(expected);
    }
    // The literal bytes check the model as well. One hour is 3600 x 2^-39, and 3600 is 1.7578125 x
    // 2^11, so the exponent byte is 11 - 39 + 129 = 101, or 0x65, and the last byte is 0.7578125 x
    // 128 = 97, or 0x61.
    if (ticks == 36000) {
      EXPECT_EQ(t.Fraction, Six({0x65, 0x00, 0x00, 0x00, 0x00, 0x61})) << "one hour";
    }
    if (ticks == Day) {
      EXPECT_EQ(t.Fraction, Six({0x6A, 0x00, 0x00, 0x00, 0xC0, 0x28})) << "one day";
    }
  }
}

// Centuries cannot be ticked through, but the rhythm from any whole second
// can: start at n x 2^-39 and run the ten ticks of that second.
TEST(ElapsedTime, RhythmHoldsForSampledSecondsUpToFourCenturies) {
  // At this limit the excess has grown to about 0.024, so nine ticks still stay below one and the
  // carry still falls on the tenth.
  constexpr std::uint64_t Limit = 13'000'000'000;  // seconds, about 412 years
  std::vector<std::uint64_t> samples = {1, 2, 3, Limit - 1};
  // Both sides of each power of two, where n starts to need another bit. 2^33 is the last power
  // below Limit.
  for (int bit = 1; bit <= 33; ++bit) {
    samples.push_back((std::uint64_t{1} << bit) - 1);
    samples.push_back(std::uint64_t{1} << bit);
  }
  std::mt19937_64 random(20261215);
  std::uniform_int_distribution<std::uint64_t> anySecond(0, Limit - 1);
  for (int i = 0; i < 100000; ++i) samples.push_back(anySecond(random));

  for (std::uint64_t n : samples) {
    TElapsedTime t{0, 0, 0, 0, ExpectedFraction(n, 0)};
    for (int k = 1; k <= 10; ++k) {
      t.Tick();
      // k / 10 is 0 until the last tick. From n = 3, ticks 1 to 9 expect entries 1 to 9 plus three
      // excesses, and tick 10 expects entry 0 plus four.
      const SixByteReal expected = ExpectedFraction(n + k / 10, k % 10);
      const std::int32_t expectedSeconds = k == 10 ? 1 : 0;
      if (t.Fraction != expected || t.Seconds != expectedSeconds) {
        FAIL() << "second " << n << ", tick " << k << ": " << testing::PrintToString(t.Fraction)
               << " seconds " << t.Seconds << ", expected " << testing::PrintToString(expected)
               << " seconds " << expectedSeconds;
      }
    }
  }
}

}  // namespace
