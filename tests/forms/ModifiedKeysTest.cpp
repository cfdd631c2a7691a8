// Enter and Escape act only while neither Shift nor Ctrl nor Alt is held: a
// modified one does nothing in any window, whatever control has the focus.
// The same keys unmodified are the control group, so a row that "does
// nothing" cannot pass because the key never arrived.

#include "BehaviourTestSupport.h"

#include <vector>

namespace {

enum class TWindow { Main, Configure, About };

struct TKeyRow {
  std::string name;
  TWindow window;
  TControl* (*focus)();
  TTestKey key;
  TShiftState shift;
  bool acts;  // whether the key, in that place, does anything at all
  friend void PrintTo(const TKeyRow& row, std::ostream* out) { *out << row.name; }
};

// What a key can change, seen through the windows.
struct TOutcome {
  bool running, configureShown, aboutShown, ticked;
  TFormStyle style;
  bool operator==(const TOutcome&) const = default;
};

TOutcome Now() {
  return {MainForm->Timer1->Enabled(), ConfigDialog->Visible(), AboutBox->Visible(),
          ConfigDialog->AlwaysOnTopCheck->Checked(), MainForm->FormStyle()};
}

std::vector<TKeyRow> Rows() {
  struct TPlace {
    const char* name;
    TWindow window;
    TControl* (*focus)();
    bool enterActs, escapeActs;
  };
  const TPlace places[] = {
      {"MainTimeBox", TWindow::Main, []() -> TControl* { return MainForm->TimeDisplayEdit; }, false, false},
      {"MainStartStop", TWindow::Main, []() -> TControl* { return MainForm->StartStopButton; }, true, false},
      {"MainReset", TWindow::Main, []() -> TControl* { return MainForm->ResetButton; }, true, false},
      {"ConfigureOK", TWindow::Configure, []() -> TControl* { return ConfigDialog->OKButton; }, true, true},
      {"ConfigureCancel", TWindow::Configure, []() -> TControl* { return ConfigDialog->CancelButton; }, true, true},
      {"ConfigureBox", TWindow::Configure, []() -> TControl* { return ConfigDialog->AlwaysOnTopCheck; }, true, true},
      {"ConfigureAbout", TWindow::Configure, []() -> TControl* { return ConfigDialog->AboutButton; }, true, true},
      {"AboutOK", TWindow::About, []() -> TControl* { return AboutBox->OKButton; }, true, false},
  };
  const struct {
    const char* name;
    TShiftState shift;
  } modifiers[] = {{"Plain", {}}, {"Shift", {.Shift = true}}, {"Ctrl", {.Ctrl = true}}, {"Alt", {.Alt = true}}};
  std::vector<TKeyRow> rows;
  for (const TPlace& place : places)
    for (const auto& modifier : modifiers)
      for (const TTestKey key : {TTestKey::Enter, TTestKey::Escape}) {
        const bool plain = !modifier.shift.Any();
        const bool acts = plain && (key == TTestKey::Enter ? place.enterActs : place.escapeActs);
        rows.push_back({std::string(modifier.name) + (key == TTestKey::Enter ? "Enter" : "Escape") + "On" + place.name,
                        place.window, place.focus, key, modifier.shift, acts});
      }
  return rows;
}

class ModifiedKeys : public InProcessProgram, public ::testing::WithParamInterface<TKeyRow> {};

TEST_P(ModifiedKeys, ActOnlyUnmodified) {
  const TKeyRow& row = GetParam();
  TForm* form = MainForm;
  // Running, so that Enter on either push button has something to change.
  Click(*MainForm->StartStopButton);
  ASSERT_TRUE(MainForm->Timer1->Enabled());
  if (row.window != TWindow::Main) {
    OpenConfigure();
    form = ConfigDialog;
  }
  if (row.window == TWindow::About) {
    OpenAbout();
    form = AboutBox;
  }
  TControl* control = row.focus();
  control->SetFocus();
  ASSERT_TRUE(WaitUntil([control] { return control->Focused(); }));
  const TOutcome before = Now();
  PressKey(*form, row.key, row.shift);
  ProcessEvents(20);
  if (row.acts) EXPECT_NE(Now(), before) << "the unmodified key should have acted";
  else EXPECT_EQ(Now(), before) << "the key should have done nothing";
}

INSTANTIATE_TEST_SUITE_P(AllWindows, ModifiedKeys, ::testing::ValuesIn(Rows()),
                         [](const ::testing::TestParamInfo<TKeyRow>& info) { return info.param.name; });

}  // namespace
