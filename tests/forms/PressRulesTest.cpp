// A press in progress, as the Windows controls have it: a button held down
// with the mouse or with Space clicks when it is let go, whatever key comes
// meanwhile. Escape cancels nothing; Enter presses the button Enter presses,
// and the release is a press of its own.

#include "BehaviourTestSupport.h"

#include <ostream>

namespace {

enum class THold { Mouse, Space };

// What a press can change, seen through the windows: whether the stopwatch
// runs, whether it shows zero, whether the About box is open. (A running
// count may go past zero at any moment; the rows that expect it running
// from zero look only at the first.)
struct TSeen {
  bool running;
  bool atZero;
  bool aboutShown;
  bool operator==(const TSeen&) const = default;
  friend void PrintTo(const TSeen& seen, std::ostream* out) {
    *out << (seen.running ? "running" : "stopped") << (seen.atZero ? " at zero" : " past zero") << ", the About box "
         << (seen.aboutShown ? "shown" : "hidden");
  }
};

TSeen Now(bool countMayStart) {
  return {MainForm->Timer1->Enabled(),
          (countMayStart && MainForm->Timer1->Enabled()) || MainForm->TimeDisplayEdit->Text() == "00:00:00:00.0",
          AboutBox->Visible()};
}

enum class TStart { StoppedAtZero, RunningAtThreeTenths, AboutOpen };

struct TPressRow {
  const char* name;
  TStart start;
  TControl* (*button)();
  THold hold;
  TTestKey key;  // pressed and let go while the button is held
  TSeen afterKey;
  TSeen afterRelease;
  friend void PrintTo(const TPressRow& row, std::ostream* out) { *out << row.name; }
};

TControl* StartStop() { return MainForm->StartStopButton; }
TControl* Reset() { return MainForm->ResetButton; }
TControl* AboutOK() { return AboutBox->OKButton; }

const TPressRow rows[] = {
    {"EscapeLeavesTheMouseOnStartStopToStart", TStart::StoppedAtZero, StartStop, THold::Mouse, TTestKey::Escape,
     {false, true, false}, {true, true, false}},
    {"EscapeLeavesSpaceOnStartStopToStart", TStart::StoppedAtZero, StartStop, THold::Space, TTestKey::Escape,
     {false, true, false}, {true, true, false}},
    {"EscapeLeavesTheMouseOnResetToReset", TStart::RunningAtThreeTenths, Reset, THold::Mouse, TTestKey::Escape,
     {true, false, false}, {false, true, false}},
    {"EscapeLeavesSpaceOnResetToReset", TStart::RunningAtThreeTenths, Reset, THold::Space, TTestKey::Escape,
     {true, false, false}, {false, true, false}},
    {"EscapeLeavesTheMouseOnAboutOKToClose", TStart::AboutOpen, AboutOK, THold::Mouse, TTestKey::Escape,
     {false, true, true}, {false, true, false}},
    {"EscapeLeavesSpaceOnAboutOKToClose", TStart::AboutOpen, AboutOK, THold::Space, TTestKey::Escape,
     {false, true, true}, {false, true, false}},
    {"EnterUnderTheMouseOnStartStopIsAPressAndTheReleaseAnother", TStart::StoppedAtZero, StartStop, THold::Mouse,
     TTestKey::Enter, {true, true, false}, {false, true, false}},
    {"EnterUnderSpaceOnStartStopIsAPressAndTheReleaseAnother", TStart::StoppedAtZero, StartStop, THold::Space,
     TTestKey::Enter, {true, true, false}, {false, true, false}},
};

class PressRules : public InProcessProgram, public ::testing::WithParamInterface<TPressRow> {};

TEST_P(PressRules, TheReleaseClicksWhateverKeyCameMeanwhile) {
  const TPressRow& row = GetParam();
  TForm* form = MainForm;
  if (row.start == TStart::RunningAtThreeTenths) {
    Click(*MainForm->StartStopButton);
    DeliverTimerEvents(3);
  } else if (row.start == TStart::AboutOpen) {
    OpenConfigure();
    OpenAbout();
    form = AboutBox;
  }
  TControl* button = row.button();
  if (row.hold == THold::Mouse) {
    MouseDown(*button);
  } else {
    button->SetFocus();
    ASSERT_TRUE(WaitUntil([button] { return button->Focused(); }));
    KeyDown(*form, TTestKey::Space);
  }
  ASSERT_TRUE(WaitUntil([button] { return button->Focused(); })) << "the held button has the focus";
  PressKey(*form, row.key);
  ProcessEvents(20);
  const bool countMayStart = row.start == TStart::StoppedAtZero;
  EXPECT_EQ(Now(countMayStart), row.afterKey) << "after the key, the button still held";
  if (row.hold == THold::Mouse) MouseUp(*button);
  else KeyUp(*form, TTestKey::Space);
  ProcessEvents(20);
  EXPECT_EQ(Now(countMayStart), row.afterRelease) << "after the release";
}

INSTANTIATE_TEST_SUITE_P(Buttons, PressRules, ::testing::ValuesIn(rows),
                         [](const ::testing::TestParamInfo<TPressRow>& info) { return info.param.name; });

}  // namespace
