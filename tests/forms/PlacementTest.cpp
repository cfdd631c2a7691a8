// Where a window first goes: its designed place, or the centre, on the
// primary monitor wherever that lies, then moved just enough to lie inside
// the monitor's work area.

#include "Scaling.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Rectangles are written left, top, right, bottom, so the last two numbers are edges and not a
// size: {1920, 0, 3200, 1024} is 1280 wide.
struct TPlacementRow {
  const char* name;
  TRect primary;
  TRect workArea;
  bool centred;  // the About box's way; the others go to their designed place
  // Counted from the primary monitor's corner, not from the screen's; a centred row leaves it
  // empty because the test does not read it.
  TPoint designed;
  TSize window;
  TPoint expected;
  friend void PrintTo(const TPlacementRow& row, std::ostream* out) { *out << row.name; }
};

class Placement : public ::testing::TestWithParam<TPlacementRow> {};

TEST_P(Placement, OnThePrimaryMonitorInsideItsWorkArea) {
  const TPlacementRow& row = GetParam();
  // Both ways use the whole monitor, without regard to panels. A designed 211 on a monitor
  // starting at 1920 becomes 2131.
  const TPoint first = row.centred ? CentredPosition(row.primary, row.window) : OnPrimaryScreen(row.primary, row.designed);
  // The work area comes in only here, after the first place is known, so a window that already
  // fits keeps that place.
  const TPoint place = FitIntoWorkArea(first, row.window, row.workArea);
  EXPECT_EQ(place.X, row.expected.X);
  EXPECT_EQ(place.Y, row.expected.Y);
}

// Outer sizes under a 3-pixel frame with a 20-pixel caption: the main
// window's, the Configure dialog's and the About box's.
constexpr TSize mainWindow{134, 84};
constexpr TSize configure{136, 87};
// On the 1024 by 768 screen, centring gives (1024 - 188) / 2 = 418 and (768 - 146) / 2 = 311.
constexpr TSize aboutBox{188, 146};
constexpr TRect screen{0, 0, 1024, 768};
constexpr TRect rightOfALargerOne{1920, 0, 3200, 1024};

// The far edges may be touched: 890 + 134 is exactly 1024, so 890 stays and 891 moves back by one.
// On the small screen the limit is 320 - 134 = 186 across, and a panel that ends the area at 200
// gives 200 - 84 = 116 down. Where the window is larger than the area, the top left corner wins:
// 320 - 400 would be -80, but the expected place is 0. The same holds for the box centred on the
// 100-pixel monitor, where 1920 + (100 - 188) / 2 = 1876 is brought back to 1920.
INSTANTIATE_TEST_SUITE_P(
    Windows, Placement,
    ::testing::Values(
        TPlacementRow{"FitsAndStays", screen, screen, false, {211, 128}, mainWindow, {211, 128}},
        TPlacementRow{"ExactlyAtTheFarEdgesStays", screen, screen, false, {890, 684}, mainWindow, {890, 684}},
        TPlacementRow{"OnePixelOverTheRightMovesOne", screen, screen, false, {891, 10}, mainWindow, {890, 10}},
        TPlacementRow{"SmallScreenMovesLeftOnly", {0, 0, 320, 240}, {0, 0, 320, 240}, false, {211, 128}, mainWindow,
                      {186, 128}},
        TPlacementRow{"PanelBelowMovesUp", {0, 0, 320, 240}, {0, 0, 320, 200}, false, {211, 128}, mainWindow,
                      {186, 116}},
        TPlacementRow{"PanelAboveAndLeftPushesDownAndRight", screen, {48, 24, 1024, 768}, false, {0, 0}, mainWindow,
                      {48, 24}},
        TPlacementRow{"LargerThanTheAreaKeepsTheTopLeftInside", {0, 0, 320, 240}, {0, 0, 320, 240}, false, {211, 128},
                      {400, 300}, {0, 0}},
        TPlacementRow{"LargerThanAnOffsetAreaKeepsItsCorner", {0, 0, 320, 240}, {10, 30, 320, 240}, false, {211, 128},
                      {400, 300}, {10, 30}},
        TPlacementRow{"RightOfALargerMonitor", rightOfALargerOne, rightOfALargerOne, false, {211, 128}, mainWindow,
                      {2131, 128}},
        TPlacementRow{"BelowAnother", {0, 1080, 1280, 2104}, {0, 1080, 1280, 2104}, false, {364, 138}, configure,
                      {364, 1218}},
        TPlacementRow{"LeftOfTheScreensCorner", {-1280, 0, 0, 1024}, {-1280, 0, 0, 1024}, false, {211, 128},
                      mainWindow, {-1069, 128}},
        TPlacementRow{"WithAPanelAtTheTopOfThePrimary", rightOfALargerOne, {1920, 32, 3200, 1024}, false, {211, 10},
                      mainWindow, {2131, 32}},
        TPlacementRow{"SmallPrimaryKeepsItsWindowsOnIt", {1920, 0, 2240, 240}, {1920, 0, 2240, 240}, false,
                      {211, 128}, mainWindow, {2106, 128}},
        TPlacementRow{"CentredOnTheScreen", screen, screen, true, {}, aboutBox, {418, 311}},
        TPlacementRow{"CentredOnTheMonitorNotTheScreen", rightOfALargerOne, rightOfALargerOne, true, {}, aboutBox,
                      {2466, 439}},
        TPlacementRow{"CentredOnAMonitorSmallerThanTheBox", {1920, 100, 2020, 200}, {1920, 100, 2020, 200}, true, {},
                      aboutBox, {1920, 100}}),
    [](const ::testing::TestParamInfo<TPlacementRow>& info) { return std::string(info.param.name); });

}  // namespace
