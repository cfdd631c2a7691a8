// The main window driven with real input on the backend under test: the
// start, the count, Start/Stop and Reset, the timer failure, error boxes,
// keys, and when the display is rebuilt.

#include "BehaviourTestSupport.h"

#include "Exceptions.h"

#include <new>
#include <ostream>
#include <stdexcept>

namespace {

using MainWindowBehaviour = InProcessProgram;

// The entry block's steps taken by the test itself, to look between them.
class StartUpBehaviour : public InProcessProgram {
protected:
  void SetUp() override {}
};

TEST_F(StartUpBehaviour, TheDisplayIsEmptyUntilTheFirstActivationThenOnlyTheMainWindowShowsZero) {
  CreateTheForms();
  EXPECT_EQ(Display(), "");
  Application->ShowMainForm(TShowCommand::Normal);
  ASSERT_TRUE(Active(MainForm));
  EXPECT_TRUE(WaitUntil([] { return Display() == "00:00:00:00.0"; }));
  EXPECT_FALSE(ConfigDialog->Visible());
  EXPECT_FALSE(AboutBox->Visible());
  EXPECT_TRUE(WaitUntil([] { return MainForm->StartStopButton->Focused(); }));
  EXPECT_FALSE(MainForm->Timer1->Enabled());
  EXPECT_FALSE(IsTopMost(*MainForm));
  EXPECT_FALSE(ConfigDialog->AlwaysOnTopCheck->Checked());
}

TEST_F(MainWindowBehaviour, EachTimerEventCountsOneTenthOnlyWhileRunning) {
  Click(*MainForm->StartStopButton);
  DeliverTimerEvents(25);
  EXPECT_EQ(Display(), "00:00:00:02.5");
  Click(*MainForm->StartStopButton);
  // Expiries of a stopped timer are the platform's to drop.
  DeliverTimerEvents(3);
  EXPECT_EQ(Display(), "00:00:00:02.5");
}

TEST_F(MainWindowBehaviour, RealTimerEventsCountWhileRunning) {
  Click(*MainForm->StartStopButton);
  // At least five: a running count may pass any one text between two looks.
  EXPECT_TRUE(WaitUntil([] { return Display() >= "00:00:00:00.5"; }, 5000));
  Click(*MainForm->StartStopButton);
  const std::string stopped = Display();
  ProcessEvents(300);
  EXPECT_EQ(Display(), stopped);
}

TEST_F(MainWindowBehaviour, StartAndStopWithinOnePeriodCountNothing) {
  Click(*MainForm->StartStopButton);
  Click(*MainForm->StartStopButton);
  // Neither the period cut short nor any later one may bring a tenth.
  ProcessEvents(350);
  EXPECT_EQ(Display(), "00:00:00:00.0");
}

TEST_F(MainWindowBehaviour, ResetWhileRunningStopsAtZero) {
  Click(*MainForm->StartStopButton);
  DeliverTimerEvents(7);
  Click(*MainForm->ResetButton);
  EXPECT_EQ(Display(), "00:00:00:00.0");
  EXPECT_FALSE(MainForm->Timer1->Enabled());
  DeliverTimerEvents(2);
  EXPECT_EQ(Display(), "00:00:00:00.0");
  Click(*MainForm->StartStopButton);
  DeliverTimerEvents(1);
  EXPECT_EQ(Display(), "00:00:00:00.1");
}

TEST_F(MainWindowBehaviour, NoTimerReportsFirstStaysSilentThenTriesAgain) {
  TErrorBoxAnswerer boxes;
  SetSystemTimersRunOut(true);
  Click(*MainForm->StartStopButton);
  ASSERT_EQ(boxes.Seen().size(), 1u);
  // The title as the program is to carry it; the build makes it from the
  // project's version, and the other tests take it from there.
  EXPECT_EQ(boxes.Seen()[0].Caption, "Quentro 0.9");
  EXPECT_EQ(boxes.Seen()[0].Text, "Not enough timers available.");
  EXPECT_TRUE(boxes.Seen()[0].StopIcon);
  EXPECT_EQ(boxes.Seen()[0].Buttons, 1);
  EXPECT_TRUE(boxes.Seen()[0].ModalToTheForms);
  EXPECT_TRUE(MainForm->Timer1->Enabled());

  Click(*MainForm->StartStopButton);
  EXPECT_EQ(boxes.Seen().size(), 1u);
  EXPECT_FALSE(MainForm->Timer1->Enabled());

  Click(*MainForm->StartStopButton);
  EXPECT_EQ(boxes.Seen().size(), 2u);
}

struct HandlerError {
  const char* name;
  void (*raise)();
  const char* shown;  // nullptr: no box

  friend void PrintTo(const HandlerError& error, std::ostream* out) { *out << error.name; }
};

class HandlerErrors : public InProcessProgram, public ::testing::WithParamInterface<HandlerError> {};

TEST_P(HandlerErrors, AreBoxedWithThePeriodRuleAndTheLoopGoesOn) {
  TErrorBoxAnswerer boxes;
  MainForm->ResetButton->OnClick = [](TObject*) { GetParam().raise(); };
  Click(*MainForm->ResetButton);
  if (GetParam().shown) {
    ASSERT_EQ(boxes.Seen().size(), 1u);
    EXPECT_EQ(boxes.Seen()[0].Text, GetParam().shown);
  } else {
    EXPECT_TRUE(boxes.Seen().empty());
  }
  Click(*MainForm->StartStopButton);
  EXPECT_TRUE(MainForm->Timer1->Enabled());
}

INSTANTIATE_TEST_SUITE_P(
    MainWindowBehaviour, HandlerErrors,
    ::testing::Values(HandlerError{"PlainMessageGetsAPeriod", [] { throw Exception("Boom"); }, "Boom."},
                      HandlerError{"MessageEndingInAPeriodGetsNoOther", [] { throw Exception("Done."); }, "Done."},
                      HandlerError{"QuestionMarkSortsAfterThePeriod", [] { throw Exception("Why?"); }, "Why?."},
                      HandlerError{"CommaSortsBeforeThePeriod", [] { throw Exception("a,"); }, "a,"},
                      HandlerError{"TextOutsideAsciiIsShownAsWritten",
                                   [] { throw Exception("\u00dcberlauf \u2013 10 \u00b0C"); },
                                   "\u00dcberlauf \u2013 10 \u00b0C."},
                      HandlerError{"StandardErrorShowsItsWhat", [] { throw std::runtime_error("bad"); }, "bad."},
                      HandlerError{"FailedAllocationReadsOutOfMemory", [] { throw std::bad_alloc(); }, "Out of memory."},
                      HandlerError{"EAbortIsSilent", [] { throw EAbort(); }, nullptr}),
    [](const ::testing::TestParamInfo<HandlerError>& info) { return std::string(info.param.name); });

TEST_F(MainWindowBehaviour, TabMovesBetweenThePushButtonsAndTheFocusedOneTakesEnter) {
  ASSERT_TRUE(WaitUntil([] { return MainForm->StartStopButton->Focused(); }));
  EXPECT_TRUE(FramedAsDefault(MainForm->StartStopButton));
  PressKey(*MainForm, TTestKey::Tab);
  EXPECT_TRUE(MainForm->ResetButton->Focused());
  EXPECT_TRUE(FramedAsDefault(MainForm->ResetButton));
  EXPECT_FALSE(FramedAsDefault(MainForm->StartStopButton));
  PressKey(*MainForm, TTestKey::Tab);
  EXPECT_TRUE(MainForm->StartStopButton->Focused());
  PressKey(*MainForm, TTestKey::Tab, {.Shift = true});
  EXPECT_TRUE(MainForm->ResetButton->Focused());
  PressKey(*MainForm, TTestKey::Tab, {.Shift = true});
  EXPECT_TRUE(MainForm->StartStopButton->Focused());

  PressKey(*MainForm, TTestKey::Enter);
  EXPECT_TRUE(MainForm->Timer1->Enabled());
  PressKey(*MainForm, TTestKey::Space);
  EXPECT_FALSE(MainForm->Timer1->Enabled());
  PressKey(*MainForm, TTestKey::Escape);
  EXPECT_FALSE(MainForm->Timer1->Enabled());
  EXPECT_TRUE(MainForm->Visible());
}

TEST_F(MainWindowBehaviour, CountingGoesOnWhileTheDialogIsOpenAndReturnShowsIt) {
  Click(*MainForm->StartStopButton);
  OpenConfigure();
  DeliverTimerEvents(4);
  Click(*ConfigDialog->CancelButton);
  EXPECT_TRUE(Active(MainForm));
  // At least the four: the running timer may add its own on a slow machine.
  EXPECT_TRUE(WaitUntil([] { return Display() >= "00:00:00:00.4"; }));
}

TEST_F(MainWindowBehaviour, ComingBackFromADialogRebuildsTheDisplayButTheSameWindowAgainDoesNot) {
  // A count the display has not shown: only a rebuild can show it.
  ElapsedTime.Tick();
  // What the backend reports when the user returns from another program to
  // the window that was the program's active one all along.
  Application->FormActivated(MainForm);
  ProcessEvents(50);
  EXPECT_EQ(Display(), "00:00:00:00.0");

  OpenConfigure();
  Click(*ConfigDialog->CancelButton);
  EXPECT_TRUE(Active(MainForm));
  EXPECT_TRUE(WaitUntil([] { return Display() == "00:00:00:00.1"; }));
}

}  // namespace
