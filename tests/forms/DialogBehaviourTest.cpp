// The Configure dialog and the About box driven with real input on the
// backend under test: AlwaysOnTop, the ways out of Configure, the dialog
// keys, the dialogs' places, and who takes over when a window hides.

#include "BehaviourTestSupport.h"

#include "ConfigureModel.h"
#include "Scaling.h"

#include <ostream>
#include <string>
#include <vector>

namespace {

using DialogBehaviour = InProcessProgram;

// The main window's style and stacking as the model says they should be.
void ExpectStyleOf(const TConfigureModel& model) {
  EXPECT_EQ(MainForm->FormStyle(), model.StaysOnTop ? fsStayOnTop : fsNormal);
  EXPECT_EQ(IsTopMost(*MainForm), model.StaysOnTop);
}

TEST_F(DialogBehaviour, AlwaysOnTopKeepsPlaceTextAndCountAndActivatesTheMainWindow) {
  Click(*MainForm->StartStopButton);
  DeliverTimerEvents(3);
  const TPoint place = WindowPosition(*MainForm);
  TConfigureModel model;
  OpenConfigure();
  model.Open();
  Click(*ConfigDialog->AlwaysOnTopCheck);
  model.Tick();
  Click(*ConfigDialog->OKButton);
  model.Ok();
  ASSERT_TRUE(model.StaysOnTop);
  ExpectStyleOf(model);
  EXPECT_FALSE(ConfigDialog->Visible());
  EXPECT_TRUE(Active(MainForm));
  EXPECT_EQ(WindowPosition(*MainForm).X, place.X);
  EXPECT_EQ(WindowPosition(*MainForm).Y, place.Y);
  EXPECT_EQ(Display(), "00:00:00:00.3");
  DeliverTimerEvents(1);
  EXPECT_EQ(Display(), "00:00:00:00.4");

  // OK once more with the box still ticked: the window stays as it is.
  OpenConfigure();
  model.Open();
  Click(*ConfigDialog->OKButton);
  model.Ok();
  ExpectStyleOf(model);
  EXPECT_TRUE(Active(MainForm));
  EXPECT_EQ(WindowPosition(*MainForm).X, place.X);
  EXPECT_EQ(WindowPosition(*MainForm).Y, place.Y);

  OpenConfigure();
  model.Open();
  Click(*ConfigDialog->AlwaysOnTopCheck);
  model.Tick();
  Click(*ConfigDialog->OKButton);
  model.Ok();
  ExpectStyleOf(model);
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

// Every way out of the Configure dialog but OK with a changed box: none
// changes the main window, and the box keeps what the user left in it, for
// the next OK to apply.
struct TLeaving {
  const char* name;
  bool tick;  // whether the box is clicked before leaving
  void (*leave)();
  void (TConfigureModel::*modelled)();  // what the model makes of the way out

  friend void PrintTo(const TLeaving& row, std::ostream* out) { *out << row.name; }
};

class LeavingTheConfigureDialog : public InProcessProgram, public ::testing::WithParamInterface<TLeaving> {};

TEST_P(LeavingTheConfigureDialog, LeavesTheMainWindowAloneAndKeepsTheBox) {
  const TLeaving& row = GetParam();
  const TPoint place = WindowPosition(*MainForm);
  TConfigureModel model;
  OpenConfigure();
  model.Open();
  if (row.tick) {
    Click(*ConfigDialog->AlwaysOnTopCheck);
    model.Tick();
  }
  row.leave();
  (model.*row.modelled)();
  EXPECT_TRUE(WaitUntil([] { return !ConfigDialog->Visible(); }));
  EXPECT_TRUE(Active(MainForm));
  ASSERT_FALSE(model.StaysOnTop);
  ExpectStyleOf(model);
  EXPECT_EQ(WindowPosition(*MainForm).X, place.X);
  EXPECT_EQ(WindowPosition(*MainForm).Y, place.Y);

  OpenConfigure();
  model.Open();
  EXPECT_EQ(ConfigDialog->AlwaysOnTopCheck->Checked(), model.BoxTicked);
  Click(*ConfigDialog->OKButton);
  model.Ok();
  ExpectStyleOf(model);
}

INSTANTIATE_TEST_SUITE_P(
    DialogBehaviour, LeavingTheConfigureDialog,
    ::testing::Values(
        TLeaving{"OkWithTheBoxUntouched", false, [] { Click(*ConfigDialog->OKButton); }, &TConfigureModel::Ok},
        TLeaving{"CancelButton", true, [] { Click(*ConfigDialog->CancelButton); }, &TConfigureModel::Leave},
        TLeaving{"EscapeKey", true, [] { PressKey(*ConfigDialog, TTestKey::Escape); }, &TConfigureModel::Leave},
        TLeaving{"CloseBox", true, [] { Close(*ConfigDialog); }, &TConfigureModel::Leave}),
    [](const ::testing::TestParamInfo<TLeaving>& info) { return std::string(info.param.name); });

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

// Where the user leaves a window, as a drag would leave it.
TPoint MovedAside(TForm& form) {
  form.NativeWindow().MoveTo(30, 40);
  return WindowPosition(form);
}

TEST_F(DialogBehaviour, AboutBoxIsCentredOnceKeepsItsKeysAndComesBackWhereItWasLeft) {
  OpenConfigure();
  OpenAbout();
  const TPoint centre = CentredPosition(NativePlatform().PrimaryScreen(), AboutBox->NativeWindow().OuterSize());
  EXPECT_EQ(WindowPosition(*AboutBox).X, centre.X);
  EXPECT_EQ(WindowPosition(*AboutBox).Y, centre.Y);
  EXPECT_TRUE(AboutBox->OKButton->Focused());
  PressKey(*AboutBox, TTestKey::Tab);
  EXPECT_TRUE(AboutBox->OKButton->Focused());
  PressKey(*AboutBox, TTestKey::Escape);
  EXPECT_TRUE(AboutBox->Visible());

  const TPoint left = MovedAside(*AboutBox);
  ASSERT_TRUE(left.X != centre.X || left.Y != centre.Y);
  PressKey(*AboutBox, TTestKey::Enter);
  EXPECT_FALSE(AboutBox->Visible());
  EXPECT_TRUE(Active(ConfigDialog));
  OpenAbout();
  EXPECT_EQ(WindowPosition(*AboutBox).X, left.X);
  EXPECT_EQ(WindowPosition(*AboutBox).Y, left.Y);
}

// The button that opens a dialog, pressed again while the dialog is open
// behind its opener: the one dialog comes to the front as the user left it.
struct TOpening {
  const char* name;
  TForm* (*opener)();
  TControl* (*button)();
  TForm* (*dialog)();

  friend void PrintTo(const TOpening& row, std::ostream* out) { *out << row.name; }
};

class PressingAgain : public InProcessProgram, public ::testing::WithParamInterface<TOpening> {};

TEST_P(PressingAgain, RaisesTheOneDialogAsItWasLeft) {
  const TOpening& row = GetParam();
  OpenConfigure();
  if (row.dialog() == AboutBox) OpenAbout();
  Click(*ConfigDialog->AlwaysOnTopCheck);
  const TPoint opened = WindowPosition(*row.dialog());
  const TPoint left = MovedAside(*row.dialog());
  ASSERT_TRUE(left.X != opened.X || left.Y != opened.Y);
  row.opener()->NativeWindow().BringToFrontAndActivate();
  ASSERT_TRUE(Active(row.opener()));

  Click(*row.button());
  EXPECT_TRUE(Active(row.dialog()));
  EXPECT_EQ(WindowPosition(*row.dialog()).X, left.X);
  EXPECT_EQ(WindowPosition(*row.dialog()).Y, left.Y);
  EXPECT_TRUE(ConfigDialog->AlwaysOnTopCheck->Checked());
  EXPECT_EQ(MainForm->FormStyle(), fsNormal);
}

INSTANTIATE_TEST_SUITE_P(
    DialogBehaviour, PressingAgain,
    ::testing::Values(TOpening{"OptionsRaisesConfigure", []() -> TForm* { return MainForm; },
                               []() -> TControl* { return MainForm->SpeedButton1; },
                               []() -> TForm* { return ConfigDialog; }},
                      TOpening{"AboutRaisesTheAboutBox", []() -> TForm* { return ConfigDialog; },
                               []() -> TControl* { return ConfigDialog->AboutButton; },
                               []() -> TForm* { return AboutBox; }}),
    [](const ::testing::TestParamInfo<TOpening>& info) { return std::string(info.param.name); });

// OK that changes the style after the user went from the About box back to
// the Configure dialog: the main window is active once the dialog hides,
// not the About box the program last handed the activation to.
TEST_F(DialogBehaviour, OkThatChangesTheStyleLeavesTheMainWindowActiveAfterAVisitToTheAboutBox) {
  for (const TFormStyle style : {fsStayOnTop, fsNormal}) {
    SCOPED_TRACE(style == fsStayOnTop ? "ticked" : "unticked");
    OpenConfigure();
    OpenAbout();
    Click(*ConfigDialog->AlwaysOnTopCheck);
    ASSERT_TRUE(Active(ConfigDialog));
    Click(*ConfigDialog->OKButton);
    EXPECT_EQ(MainForm->FormStyle(), style);
    EXPECT_FALSE(ConfigDialog->Visible());
    EXPECT_TRUE(AboutBox->Visible());
    EXPECT_TRUE(Active(MainForm));
    // And it stays so: nothing hands the activation on afterwards.
    ProcessEvents(200);
    EXPECT_EQ(Application->ActiveForm(), MainForm);
    EXPECT_TRUE(IsActiveWindow(*MainForm));
    Click(*AboutBox->OKButton);
    ASSERT_TRUE(WaitUntil([] { return !AboutBox->Visible(); }));
  }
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

namespace {

// The windows' first places on a primary monitor that is not at the
// screen's top-left corner, as a laptop's panel right of a larger monitor:
// the designed places and the centre are the primary monitor's, so each
// window opens where it opens on a primary monitor at the corner, moved
// with the monitor.
TEST_F(DialogBehaviour, FirstPlacesAreOnThePrimaryMonitorWhereverItLies) {
  const auto firstPlaces = [] {
    OpenConfigure();
    OpenAbout();
    return std::vector<TPoint>{WindowPosition(*MainForm), WindowPosition(*ConfigDialog), WindowPosition(*AboutBox)};
  };
  const std::vector<TPoint> atTheCorner = firstPlaces();
  const TRect screen = NativePlatform().PrimaryScreen();
  EndTheProgram();

  const TPoint moved{screen.Left + 1920, screen.Top + 200};
  SetPrimaryScreenAt(moved);
  StartTheProgram();
  ASSERT_TRUE(WaitUntil([] { return Application->ActiveForm() == MainForm; }));
  const std::vector<TPoint> elsewhere = firstPlaces();
  for (std::size_t i = 0; i < 2; ++i) {
    SCOPED_TRACE(i == 0 ? "main window" : "Configure dialog");
    EXPECT_EQ(elsewhere[i].X, atTheCorner[i].X + 1920);
    EXPECT_EQ(elsewhere[i].Y, atTheCorner[i].Y + 200);
  }
  const TPoint centre = CentredPosition(NativePlatform().PrimaryScreen(), AboutBox->NativeWindow().OuterSize());
  EXPECT_EQ(elsewhere[2].X, centre.X);
  EXPECT_EQ(elsewhere[2].Y, centre.Y);
  EXPECT_EQ(elsewhere[2].X, atTheCorner[2].X + 1920);
}

}  // namespace
