/*
 * Checks the text made from an elapsed time, laid out as days:hours:minutes:seconds.tenths, for
 * states given directly instead of reached by ticking. Two tables run through the same test body:
 * one mainly varies the whole fields, the other the rounding of the fraction. A last test reuses
 * its strings across calls to show that nothing of an earlier text remains.
 */
#include "EngineTestSupport.h"
#include "TimeText.h"

#include <string>

namespace {

// Exponent byte 0x7D stands for 2^-4 and the fraction bits give 1.6, which makes 0.1 to 40 bits.
const SixByteReal RowOne = Six({0x7D, 0xCD, 0xCC, 0xCC, 0xCC, 0x4C});     // after 1 tick
const SixByteReal Half = Six({0x80, 0x00, 0x00, 0x00, 0x00, 0x00});       // after 5 ticks
// The 40-bit value nearest to 0.9 has 0x66 as its lowest fraction byte; 0x68 is two last places
// higher, from the rounding gathered over the ticks.
const SixByteReal RowNine = Six({0x80, 0x68, 0x66, 0x66, 0x66, 0x66});    // after 9 ticks
const SixByteReal DayResidue = Six({0x6A, 0x00, 0x00, 0x00, 0xC0, 0x28}); // 86400 x 2^-39

struct TextRow {
  const char* Name;
  TElapsedTime State;
  const char* Text;
};

void PrintTo(const TextRow& row, std::ostream* out) { *out << row.Name; }

class TimeText : public testing::TestWithParam<TextRow> {};

// A fraction that rounds to ten tenths does not carry into the seconds: 0.95 rounded up to 40 bits
// gives just over 9.5 tenths, so the text ends in 00.10, while one last place less ends in 00.9.
TEST_P(TimeText, ShowsTheState) {
  std::string display, number;
  EXPECT_EQ(FormatElapsedTime(GetParam().State, display, number), GetParam().Text);
  EXPECT_EQ(display, GetParam().Text) << "the text is also left in DisplayText";
}

// Fields are filled to two digits but not cut, so 100 days widen the text. In OneDay the residue
// is about 1.6e-7, and ten times that still rounds to 0.
INSTANTIATE_TEST_SUITE_P(
    CounterStates, TimeText,
    testing::Values(
        TextRow{"Zero", {0, 0, 0, 0, {}}, "00:00:00:00.0"},
        TextRow{"OneTick", {0, 0, 0, 0, RowOne}, "00:00:00:00.1"},
        TextRow{"FiveTicksExactlyHalf", {0, 0, 0, 0, Half}, "00:00:00:00.5"},
        TextRow{"NineTicks", {0, 0, 0, 0, RowNine}, "00:00:00:00.9"},
        TextRow{"OneSecond", {0, 0, 0, 1, Six({0x5A, 0, 0, 0, 0, 0})}, "00:00:00:01.0"},
        TextRow{"OneMinute", {0, 0, 1, 0, {}}, "00:00:01:00.0"},
        TextRow{"OneHour", {0, 1, 0, 0, {}}, "00:01:00:00.0"},
        TextRow{"LastTenthOfTheFirstDay", {0, 23, 59, 59, RowNine}, "00:23:59:59.9"},
        TextRow{"OneDay", {1, 0, 0, 0, DayResidue}, "01:00:00:00.0"},
        TextRow{"TenDaysNeedNoFiller", {10, 0, 0, 0, {}}, "10:00:00:00.0"},
        TextRow{"HundredDaysWidenTheText", {100, 0, 0, 0, {}}, "100:00:00:00.0"},
        TextRow{"TwoDigitFieldsGetNoFiller", {12, 13, 14, 15, Half}, "12:13:14:15.5"},
        TextRow{"LargestDays", {2147483647, 23, 59, 59, RowNine}, "2147483647:23:59:59.9"}),
    [](const auto& info) { return std::string(info.param.Name); });

// The tenths figure is 10 x Fraction rounded half up, never cut off, and
// written in full.
INSTANTIATE_TEST_SUITE_P(
    TenthsFigure, TimeText,
    testing::Values(
        TextRow{"QuarterRoundsHalfUpToThree", {0, 0, 0, 0, Six({0x7F, 0, 0, 0, 0, 0})}, "00:00:00:00.3"},
        TextRow{"ThreeQuartersRoundsHalfUpToEight", {0, 0, 0, 0, Six({0x80, 0, 0, 0, 0, 0x40})},
                "00:00:00:00.8"},
        TextRow{"OneEighthGivesOne", {0, 0, 0, 0, Six({0x7E, 0, 0, 0, 0, 0})}, "00:00:00:00.1"},
        // 0.299999 rounded down to 40 bits: 10 x that is 2.99999..., not cut to 2
        TextRow{"AMillionthBelowPointThreeGivesThree",
                {0, 0, 0, 0, Six({0x7F, 0xAA, 0x0B, 0x78, 0x99, 0x19})},
                "00:00:00:00.3"},
        TextRow{"JustBelowPointTwentyFiveGivesTwo",
                {0, 0, 0, 0, Six({0x7E, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F})},
                "00:00:00:00.2"},
        // 0.95 rounded up to 40 bits, and rounded down
        TextRow{"NinePointFiveIsWrittenAsTen",
                {0, 0, 0, 0, Six({0x80, 0x34, 0x33, 0x33, 0x33, 0x73})},
                "00:00:00:00.10"},
        TextRow{"JustBelowNinePointFiveGivesNine",
                {0, 0, 0, 0, Six({0x80, 0x33, 0x33, 0x33, 0x33, 0x73})},
                "00:00:00:00.9"},
        TextRow{"JustBelowOneIsWrittenAsTen",
                {0, 0, 0, 0, Six({0x80, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F})},
                "00:00:00:00.10"}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST(TimeTextCalls, DependOnlyOnTheStateNotOnEarlierCalls) {
  std::string display, number;
  const TElapsedTime wide{2147483647, 23, 59, 59, RowNine};
  const TElapsedTime zero{};
  // The longest text goes first, so that characters left over from it would show in the short one
  // that follows.
  FormatElapsedTime(wide, display, number);
  EXPECT_EQ(FormatElapsedTime(zero, display, number), "00:00:00:00.0");
  EXPECT_EQ(FormatElapsedTime(zero, display, number), "00:00:00:00.0");
}

}  // namespace
