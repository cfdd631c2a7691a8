// Where a window goes on a screen too small for its designed place.

#include "Scaling.h"

#include <gtest/gtest.h>

namespace {

struct TPlacementRow {
  const char* name;
  TPoint designed;
  TSize window;
  TRect workArea;
  TPoint expected;
};

class Placement : public ::testing::TestWithParam<TPlacementRow> {};

TEST_P(Placement, MovesJustEnoughToLieInsideTheWorkArea) {
  const TPlacementRow& row = GetParam();
  const TPoint place = FitIntoWorkArea(row.designed, row.window, row.workArea);
  EXPECT_EQ(place.X, row.expected.X);
  EXPECT_EQ(place.Y, row.expected.Y);
}

// The main window's outer size under a 3-pixel frame with a 20-pixel
// caption, at its designed place.
constexpr TSize mainWindow{134, 84};

INSTANTIATE_TEST_SUITE_P(
    Windows, Placement,
    ::testing::Values(TPlacementRow{"FitsAndStays", {211, 128}, mainWindow, {0, 0, 1024, 768}, {211, 128}},
                      TPlacementRow{"ExactlyAtTheFarEdgesStays", {890, 684}, mainWindow, {0, 0, 1024, 768}, {890, 684}},
                      TPlacementRow{"OnePixelOverTheRightMovesOne", {891, 10}, mainWindow, {0, 0, 1024, 768}, {890, 10}},
                      TPlacementRow{"SmallScreenMovesLeftOnly", {211, 128}, mainWindow, {0, 0, 320, 240}, {186, 128}},
                      TPlacementRow{"PanelBelowMovesUp", {211, 128}, mainWindow, {0, 0, 320, 200}, {186, 116}},
                      TPlacementRow{"PanelAboveAndLeftPushesDownAndRight", {0, 0}, mainWindow, {48, 24, 1024, 768}, {48, 24}},
                      TPlacementRow{"LargerThanTheAreaKeepsTheTopLeftInside", {211, 128}, {400, 300}, {0, 0, 320, 240}, {0, 0}},
                      TPlacementRow{"LargerThanAnOffsetAreaKeepsItsCorner", {211, 128}, {400, 300}, {10, 30, 320, 240}, {10, 30}}),
    [](const ::testing::TestParamInfo<TPlacementRow>& info) { return std::string(info.param.name); });

// The first place of a window on the primary monitor, wherever that lies:
// the designed place, or the centre, relative to the monitor's corner, then
// fitted into its work area.
struct TPrimaryRow {
  const char* name;
  TRect primary;
  TRect workArea;
  bool centred;
  TPoint designed;
  TSize window;
  TPoint expected;
};

class OnThePrimaryMonitor : public ::testing::TestWithParam<TPrimaryRow> {};

TEST_P(OnThePrimaryMonitor, PlacesRelativeToItsCorner) {
  const TPrimaryRow& row = GetParam();
  const TPoint first = row.centred ? CentredPosition(row.primary, row.window) : OnPrimaryScreen(row.primary, row.designed);
  const TPoint place = FitIntoWorkArea(first, row.window, row.workArea);
  EXPECT_EQ(place.X, row.expected.X);
  EXPECT_EQ(place.Y, row.expected.Y);
}

// The About box's outer size under the same frame.
constexpr TSize aboutBox{188, 146};

INSTANTIATE_TEST_SUITE_P(
    Monitors, OnThePrimaryMonitor,
    ::testing::Values(
        TPrimaryRow{"AtTheCornerAsOnWindows", {0, 0, 1024, 768}, {0, 0, 1024, 768}, false, {211, 128}, mainWindow, {211, 128}},
        TPrimaryRow{"RightOfALargerMonitor", {1920, 0, 3200, 1024}, {1920, 0, 3200, 1024}, false, {211, 128}, mainWindow, {2131, 128}},
        TPrimaryRow{"BelowAnother", {0, 1080, 1280, 2104}, {0, 1080, 1280, 2104}, false, {364, 138}, {136, 87}, {364, 1218}},
        TPrimaryRow{"LeftOfTheScreensCorner", {-1280, 0, 0, 1024}, {-1280, 0, 0, 1024}, false, {211, 128}, mainWindow, {-1069, 128}},
        TPrimaryRow{"WithAPanelAtItsTop", {1920, 0, 3200, 1024}, {1920, 32, 3200, 1024}, false, {211, 10}, mainWindow, {2131, 32}},
        TPrimaryRow{"SmallPrimaryKeepsItsWindowsOnIt", {1920, 0, 2240, 240}, {1920, 0, 2240, 240}, false, {211, 128}, mainWindow, {2106, 128}},
        TPrimaryRow{"CentredOnTheMonitorNotTheScreen", {1920, 0, 3200, 1024}, {1920, 0, 3200, 1024}, true, {}, aboutBox, {2466, 439}},
        TPrimaryRow{"CentredOnAMonitorSmallerThanTheBox", {1920, 100, 2020, 200}, {1920, 100, 2020, 200}, true, {}, aboutBox, {1920, 100}}),
    [](const ::testing::TestParamInfo<TPrimaryRow>& info) { return std::string(info.param.name); });

}  // namespace
