// The time box's keys as a Windows edit box has them: Home, End and the
// arrows move the caret, with Shift they select, with Ctrl they move by
// words, and Ctrl+C copies what is selected. What a gesture selected is
// read the way a user reads it: copied to the clipboard.

#include "BehaviourTestSupport.h"

#include <ostream>
#include <vector>

namespace {

// A key with its modifiers, or (tick) a tenth counted meanwhile, which
// gives the box a new text.
struct TStroke {
  TTestKey key;
  TShiftState shift;
  bool tick = false;
};

struct TGestureRow {
  const char* name;
  std::vector<TStroke> strokes;
  const char* copied;  // the clipboard after Ctrl+C; the marker: nothing selected
  friend void PrintTo(const TGestureRow& row, std::ostream* out) { *out << row.name; }
};

constexpr char marker[] = "marker";
constexpr TShiftState none{}, shift{.Shift = true}, ctrl{.Ctrl = true}, ctrlShift{.Shift = true, .Ctrl = true};

const TGestureRow rows[] = {
    {"ShiftEndFromHomeTakesItAll", {{TTestKey::Home, none}, {TTestKey::End, shift}}, "00:00:00:02.5"},
    {"ShiftLeftTwiceFromEndTakesTheLastTwo",
     {{TTestKey::End, none}, {TTestKey::Left, shift}, {TTestKey::Left, shift}},
     ".5"},
    // An arrow without Shift ends a selection where it moves the caret to,
    // one character on from the caret, not at the selection's own end.
    {"LeftAfterASelectionStepsFromTheCaret",
     {{TTestKey::Home, none}, {TTestKey::End, shift}, {TTestKey::Left, none}, {TTestKey::Right, shift}},
     "5"},
    {"RightAfterASelectionStepsFromTheCaret",
     {{TTestKey::End, none}, {TTestKey::Home, shift}, {TTestKey::Right, none}, {TTestKey::Left, shift}},
     "0"},
    {"CtrlLeftAfterASelectionGoesToTheStart",
     {{TTestKey::Home, none}, {TTestKey::End, shift}, {TTestKey::Left, ctrl}, {TTestKey::Right, shift}},
     "0"},
    {"CtrlRightAfterASelectionGoesToTheEnd",
     {{TTestKey::End, none}, {TTestKey::Home, shift}, {TTestKey::Right, ctrl}, {TTestKey::Left, shift}},
     "5"},
    {"ShiftUpMovesAsShiftLeft", {{TTestKey::End, none}, {TTestKey::Up, shift}}, "5"},
    {"ShiftDownMovesAsShiftRight", {{TTestKey::Home, none}, {TTestKey::Down, shift}}, "0"},
    {"CtrlHomeAndCtrlEndAreHomeAndEnd", {{TTestKey::Home, ctrl}, {TTestKey::End, ctrlShift}}, "00:00:00:02.5"},
    {"CtrlShiftRightFromHomeTakesItAll", {{TTestKey::Home, none}, {TTestKey::Right, ctrlShift}}, "00:00:00:02.5"},
    {"CtrlShiftLeftFromEndTakesItAll", {{TTestKey::End, none}, {TTestKey::Left, ctrlShift}}, "00:00:00:02.5"},
    {"CtrlRightFromHomeGoesToTheEnd",
     {{TTestKey::Home, none}, {TTestKey::Right, ctrl}, {TTestKey::Home, shift}},
     "00:00:00:02.5"},
    {"CtrlLeftFromEndGoesToTheStart",
     {{TTestKey::End, none}, {TTestKey::Left, ctrl}, {TTestKey::End, shift}},
     "00:00:00:02.5"},
    {"CtrlShiftRightFromTheMiddleTakesTheRest",
     {{TTestKey::Home, none}, {TTestKey::Right, none}, {TTestKey::Right, none}, {TTestKey::Right, none},
      {TTestKey::Right, ctrlShift}},
     "00:00:02.5"},
    {"CtrlShiftLeftFromTheMiddleTakesTheStart",
     {{TTestKey::Home, none}, {TTestKey::Right, none}, {TTestKey::Right, none}, {TTestKey::Right, none},
      {TTestKey::Left, ctrlShift}},
     "00:"},
    {"CtrlShiftRightTwiceFromHomeStaysAtTheEnd",
     {{TTestKey::Home, none}, {TTestKey::Right, ctrlShift}, {TTestKey::Right, ctrlShift}},
     "00:00:00:02.5"},
    {"ANewTextPutsTheCaretAtTheStart",
     {{TTestKey::End, none}, {TTestKey::Left, none, true}, {TTestKey::End, shift}},
     "00:00:00:02.6"},
    {"CtrlShiftRightThenCtrlShiftLeftTakesNothing",
     {{TTestKey::Home, none}, {TTestKey::Right, ctrlShift}, {TTestKey::Left, ctrlShift}},
     marker},
};

class TimeBoxKeys : public InProcessProgram, public ::testing::WithParamInterface<TGestureRow> {};

TEST_P(TimeBoxKeys, SelectAsAWindowsEditBoxDoes) {
  CountTenths(25);
  ASSERT_EQ(Display(), "00:00:00:02.5");
  Click(*MainForm->TimeDisplayEdit);
  ASSERT_TRUE(WaitUntil([] { return MainForm->TimeDisplayEdit->Focused(); }));
  SetClipboardText(marker);
  for (const TStroke& stroke : GetParam().strokes) {
    if (stroke.tick) CountTenths(1);
    else PressKey(*MainForm, stroke.key, stroke.shift);
  }
  PressKey(*MainForm, TTestKey::C, ctrl);
  EXPECT_TRUE(WaitUntil([] { return ClipboardText() == GetParam().copied; }, 1000))
      << "the clipboard holds \"" << ClipboardText() << "\"";
}

INSTANTIATE_TEST_SUITE_P(MainWindow, TimeBoxKeys, ::testing::ValuesIn(rows),
                         [](const ::testing::TestParamInfo<TGestureRow>& info) { return info.param.name; });

}  // namespace
