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

}  // namespace
