// The Configure dialog and the About box driven with real input on the
// backend under test: AlwaysOnTop, the dialog keys, the About box's place,
// and who takes over when a window hides.

#include "BehaviourTestSupport.h"

#include "Scaling.h"

#include <ostream>
#include <string>
#include <vector>

namespace {

using DialogBehaviour = ProgramTest;

TEST_F(DialogBehaviour, AlwaysOnTopKeepsPlaceTextAndCountAndActivatesTheMainWindow) {
  Click(*MainForm->StartStopButton);
  DeliverTimerEvents(3);
  const TPoint place = WindowPosition(*MainForm);
  OpenConfigure();
  Click(*ConfigDialog->AlwaysOnTopCheck);
  Click(*ConfigDialog->OKButton);
  EXPECT_EQ(MainForm->FormStyle(), fsStayOnTop);
  EXPECT_TRUE(IsTopMost(*MainForm));
  EXPECT_FALSE(ConfigDialog->Visible());
  EXPECT_TRUE(Active(MainForm));
  EXPECT_EQ(WindowPosition(*MainForm).X, place.X);
  EXPECT_EQ(WindowPosition(*MainForm).Y, place.Y);
  EXPECT_EQ(Display(), "00:00:00:00.3");
  DeliverTimerEvents(1);
  EXPECT_EQ(Display(), "00:00:00:00.4");

  OpenConfigure();
  Click(*ConfigDialog->AlwaysOnTopCheck);
  Click(*ConfigDialog->OKButton);
  EXPECT_EQ(MainForm->FormStyle(), fsNormal);
  EXPECT_FALSE(IsTopMost(*MainForm));
}

TEST_F(DialogBehaviour, SettingTheStyleTheWindowHasLeavesTheActiveWindowAlone) {
  MainForm->SetFormStyle(fsStayOnTop);
  ASSERT_TRUE(WaitUntil([] { return Application->ActiveForm() == MainForm; }));
  OpenConfigure();
  MainForm->SetFormStyle(fsStayOnTop);
  ProcessEvents(100);
  EXPECT_EQ(Application->ActiveForm(), ConfigDialog);
  EXPECT_TRUE(IsActiveWindow(*ConfigDialog));
}

enum class Dismissal { CancelButton, EscapeKey, CloseBox };

const char* NameOf(Dismissal way) {
  switch (way) {
    case Dismissal::CancelButton: return "CancelButton";
    case Dismissal::EscapeKey: return "EscapeKey";
    case Dismissal::CloseBox: return "CloseBox";
  }
  return "";
}

void PrintTo(Dismissal way, std::ostream* out) { *out << NameOf(way); }

class DialogDismissals : public ProgramTest, public ::testing::WithParamInterface<Dismissal> {};

TEST_P(DialogDismissals, KeepTheStyleAndTheTickedBox) {
  OpenConfigure();
  Click(*ConfigDialog->AlwaysOnTopCheck);
  switch (GetParam()) {
    case Dismissal::CancelButton: Click(*ConfigDialog->CancelButton); break;
    case Dismissal::EscapeKey: PressKey(*ConfigDialog, TTestKey::Escape); break;
    case Dismissal::CloseBox: Close(*ConfigDialog); break;
  }
  EXPECT_TRUE(WaitUntil([] { return !ConfigDialog->Visible(); }));
  EXPECT_EQ(MainForm->FormStyle(), fsNormal);
  EXPECT_FALSE(IsTopMost(*MainForm));
  OpenConfigure();
  EXPECT_TRUE(ConfigDialog->AlwaysOnTopCheck->Checked());
}

INSTANTIATE_TEST_SUITE_P(DialogBehaviour, DialogDismissals,
                         ::testing::Values(Dismissal::CancelButton, Dismissal::EscapeKey, Dismissal::CloseBox),
                         [](const ::testing::TestParamInfo<Dismissal>& info) {
                           return std::string(NameOf(info.param));
                         });

TEST_F(DialogBehaviour, TabAndArrowsCycleTheTabOrder) {
  OpenConfigure();
  const std::vector<TControl*> order = {ConfigDialog->OKButton, ConfigDialog->CancelButton,
                                        ConfigDialog->AlwaysOnTopCheck, ConfigDialog->AboutButton};
  EXPECT_TRUE(order[0]->Focused());
  for (std::size_t i = 1; i <= order.size(); ++i) {
    PressKey(*ConfigDialog, TTestKey::Tab);
    EXPECT_TRUE(order[i % order.size()]->Focused()) << "after Tab number " << i;
  }
  const struct {
    TTestKey key;
    TShiftState shift;
    TControl* focused;
  } steps[] = {
      {TTestKey::Tab, {.Shift = true}, order[3]}, {TTestKey::Right, {}, order[0]}, {TTestKey::Down, {}, order[1]},
      {TTestKey::Left, {}, order[0]},             {TTestKey::Up, {}, order[3]},
  };
  for (const auto& step : steps) {
    PressKey(*ConfigDialog, step.key, step.shift);
    EXPECT_TRUE(step.focused->Focused()) << "expected " << step.focused->Name;
  }
}

TEST_F(DialogBehaviour, EnterPressesTheFocusedButtonOrOkAndEscapePressesCancel) {
  OpenConfigure();
  ConfigDialog->AlwaysOnTopCheck->SetFocus();
  PressKey(*ConfigDialog, TTestKey::Space);
  EXPECT_TRUE(ConfigDialog->AlwaysOnTopCheck->Checked());
  EXPECT_TRUE(FramedAsDefault(ConfigDialog->OKButton));
  PressKey(*ConfigDialog, TTestKey::Enter);
  EXPECT_FALSE(ConfigDialog->Visible());
  EXPECT_EQ(MainForm->FormStyle(), fsStayOnTop);

  OpenConfigure();
  ConfigDialog->CancelButton->SetFocus();
  EXPECT_TRUE(WaitUntil([] { return FramedAsDefault(ConfigDialog->CancelButton); }));
  EXPECT_FALSE(FramedAsDefault(ConfigDialog->OKButton));
  ConfigDialog->AlwaysOnTopCheck->SetChecked(false);
  PressKey(*ConfigDialog, TTestKey::Enter);
  EXPECT_FALSE(ConfigDialog->Visible());
  EXPECT_EQ(MainForm->FormStyle(), fsStayOnTop);

  OpenConfigure();
  ConfigDialog->AboutButton->SetFocus();
  PressKey(*ConfigDialog, TTestKey::Escape);
  EXPECT_FALSE(ConfigDialog->Visible());
  EXPECT_FALSE(AboutBox->Visible());

  OpenConfigure();
  EXPECT_TRUE(ConfigDialog->AboutButton->Focused()) << "the focus is remembered";
  PressKey(*ConfigDialog, TTestKey::Enter);
  EXPECT_TRUE(Active(AboutBox));
  EXPECT_TRUE(ConfigDialog->Visible());
}

TEST_F(DialogBehaviour, EscapeAndEnterWithAModifierDoNothing) {
  OpenConfigure();
  PressKey(*ConfigDialog, TTestKey::Escape, {.Shift = true});
  EXPECT_TRUE(ConfigDialog->Visible());
  ConfigDialog->AlwaysOnTopCheck->SetFocus();
  PressKey(*ConfigDialog, TTestKey::Enter, {.Ctrl = true});
  EXPECT_TRUE(ConfigDialog->Visible());
}

TEST_F(DialogBehaviour, AboutBoxIsCentredOnTheScreenAndKeepsItsKeys) {
  OpenConfigure();
  OpenAbout();
  const TPoint centre = CentredPosition(NativePlatform().ScreenSize(), AboutBox->NativeWindow().OuterSize());
  EXPECT_EQ(WindowPosition(*AboutBox).X, centre.X);
  EXPECT_EQ(WindowPosition(*AboutBox).Y, centre.Y);
  EXPECT_TRUE(AboutBox->OKButton->Focused());
  PressKey(*AboutBox, TTestKey::Tab);
  EXPECT_TRUE(AboutBox->OKButton->Focused());
  PressKey(*AboutBox, TTestKey::Escape);
  EXPECT_TRUE(AboutBox->Visible());
  PressKey(*AboutBox, TTestKey::Enter);
  EXPECT_FALSE(AboutBox->Visible());
  EXPECT_TRUE(Active(ConfigDialog));
}

TEST_F(DialogBehaviour, HidingTheActiveDialogPrefersAWindowThatIsNotTopMost) {
  MainForm->SetFormStyle(fsStayOnTop);
  ASSERT_TRUE(WaitUntil([] { return Application->ActiveForm() == MainForm; }));
  OpenConfigure();
  OpenAbout();
  ConfigDialog->NativeWindow().BringToFrontAndActivate();
  ASSERT_TRUE(Active(ConfigDialog));
  Click(*ConfigDialog->CancelButton);
  EXPECT_TRUE(Active(AboutBox));
}

}  // namespace
