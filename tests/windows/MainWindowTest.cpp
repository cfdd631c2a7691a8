/*
 * Drives the real main window with clicks, key presses and timer events, then checks the display
 * text, the timer state, the focus, the error boxes and the window state. The tests reach the
 * program through the global form pointers MainForm, ConfigDialog and AboutBox, which are valid
 * only between the program's start and its end. Two tests need a main form that has not been shown
 * yet, so they end the started program and create that form alone. Exact counts come from events
 * delivered by hand, while waits on the real clock show that the timer runs, or that it has
 * stopped.
 */
#include "WindowsTestSupport.h"

#include "Exceptions.h"

#include <QPushButton>

// Qt Test runs the private slots as tests and feeds a slot whose name has a twin ending in _data
// once per row.
class MainWindowTest : public QObject {
  Q_OBJECT

private slots:
  // Runs before each test and each data row, so no ticks, ticked boxes or replaced handlers carry
  // over on the forms. cleanup also runs after a failed check, which returns early from its test.
  void init() { StartProgram(); }
  void cleanup() { EndProgram(); }

  // Both dialogs already exist at start-up and are merely hidden, so the tests can use their
  // pointers without opening them first.
  void startsWithOnlyTheMainWindowShowingZero() {
    QVERIFY(MainForm->Visible());
    QVERIFY(!ConfigDialog->Visible());
    QVERIFY(!AboutBox->Visible());
    QCOMPARE(MainForm->Caption(), std::string("Quentro"));
    QCOMPARE(WindowOf(MainForm)->windowIconText(), QString("Quentro 0.9"));
    QVERIFY(!WindowOf(MainForm)->windowIcon().isNull());
    QCOMPARE(MainForm->TimeDisplayEdit->Text(), std::string("00:00:00:00.0"));
    QVERIFY(MainForm->TimeDisplayEdit->ReadOnly());
    QVERIFY(MainForm->StartStopButton->Focused());
    QVERIFY(!MainForm->Timer1->Enabled());
    QCOMPARE(MainForm->FormStyle(), fsNormal);
    QVERIFY(!ConfigDialog->AlwaysOnTopCheck->Checked());
  }

  void displayIsEmptyUntilTheFirstActivation() {
    // The form from init has already been activated and filled in, so a fresh one is needed to see
    // the display empty. cleanup ends this second program.
    EndProgram();
    Application->CreateForm(MainForm);
    QCOMPARE(MainForm->TimeDisplayEdit->Text(), std::string());
    Application->ShowMainForm(1);
    // Activation may arrive only as events are processed, so this check polls instead of comparing
    // once.
    QTRY_COMPARE(MainForm->TimeDisplayEdit->Text(), std::string("00:00:00:00.0"));
  }

  void tenRealTimerEventsShowOneSecond() {
    MainForm->StartStopButton->Click();
    QVERIFY(MainForm->Timer1->Enabled());
    QTRY_COMPARE_WITH_TIMEOUT(MainForm->TimeDisplayEdit->Text(), std::string("00:00:00:01.0"), 3000);
    MainForm->StartStopButton->Click();
    // One more event may slip in between the match above and the click, so the text is captured
    // after stopping, not assumed to be 1.0.
    const std::string stopped = MainForm->TimeDisplayEdit->Text();
    QTest::qWait(300);
    QCOMPARE(MainForm->TimeDisplayEdit->Text(), stopped);
  }

  void eachTimerEventCountsOneTenth() {
    MainForm->StartStopButton->Click();
    // Stopping first keeps real expiries out of the count. The 25 events are still counted: 2
    // whole seconds and 5 tenths.
    MainForm->StartStopButton->Click();
    DeliverTimerEvents(25);
    QCOMPARE(MainForm->TimeDisplayEdit->Text(), std::string("00:00:00:02.5"));
  }

  void startStopTwiceWithinAPeriodCountsNothing() {
    MainForm->StartStopButton->Click();
    MainForm->StartStopButton->Click();
    // Long enough for three tenths to pass, so a timer left running would show up in the text.
    QTest::qWait(350);
    QCOMPARE(MainForm->TimeDisplayEdit->Text(), std::string("00:00:00:00.0"));
  }

  void resetWhileRunningStopsAtZero() {
    MainForm->StartStopButton->Click();
    DeliverTimerEvents(7);
    MainForm->ResetButton->Click();
    QCOMPARE(MainForm->TimeDisplayEdit->Text(), std::string("00:00:00:00.0"));
    QVERIFY(!MainForm->Timer1->Enabled());
    QTest::qWait(300);
    QCOMPARE(MainForm->TimeDisplayEdit->Text(), std::string("00:00:00:00.0"));
    // A new start must count from zero: one event gives 0.1, where a count that survived the reset
    // would give 0.8.
    MainForm->StartStopButton->Click();
    DeliverTimerEvents(1);
    QCOMPARE(MainForm->TimeDisplayEdit->Text(), std::string("00:00:00:00.1"));
  }

  void noTimerReportsFirstStaysSilentThenTriesAgain() {
    ErrorBoxes boxes;
    // Makes the next start fail as if the system had no timer to give.
    TTimer::NoSystemTimersForTesting = true;
    MainForm->StartStopButton->Click();
    QCOMPARE(boxes.Seen().size(), std::size_t{1});
    QCOMPARE(boxes.Seen()[0].Text, QString("Not enough timers available."));
    QCOMPARE(boxes.Seen()[0].Title, QString("Quentro 0.9"));
    QCOMPARE(boxes.Seen()[0].Icon, QMessageBox::Critical);
    QCOMPARE(boxes.Seen()[0].Buttons, 1);
    QVERIFY(boxes.Seen()[0].ApplicationModal);
    // Enabled records what was asked for, not that events will come, so it is true although the
    // start failed. That is why the second click is a stop, which reports nothing, and the third a
    // new attempt with a second box.
    QVERIFY(MainForm->Timer1->Enabled());

    MainForm->StartStopButton->Click();
    QCOMPARE(boxes.Seen().size(), std::size_t{1});
    QVERIFY(!MainForm->Timer1->Enabled());

    MainForm->StartStopButton->Click();
    QCOMPARE(boxes.Seen().size(), std::size_t{2});
    QVERIFY(MainForm->Timer1->Enabled());
  }

  // kind selects what the handler throws: 0 an Exception, 1 a std::runtime_error, 2 a
  // std::bad_alloc, 3 an EAbort.
  void handlerErrorsAreBoxedWithThePeriodRule_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("shown");
    QTest::newRow("a plain message gets a period") << 0 << "Boom" << "Boom.";
    QTest::newRow("a message ending in a period gets none") << 0 << "Done." << "Done.";
    // The rule compares the last character with the period by character code instead of looking
    // for punctuation. '?' (63) is above '.' (46) and gets a period added; ',' (44) in the next
    // row is below it and gets none.
    QTest::newRow("a question mark sorts after the period") << 0 << "Why?" << "Why?.";
    QTest::newRow("a comma sorts before the period") << 0 << "a," << "a,";
    QTest::newRow("a standard error shows its what()") << 1 << "bad thing" << "bad thing.";
    QTest::newRow("a failed allocation reads Out of memory") << 2 << "" << "Out of memory.";
    QTest::newRow("EAbort is silent") << 3 << "" << "";
  }

  void handlerErrorsAreBoxedWithThePeriodRule() {
    QFETCH(int, kind);
    QFETCH(QString, message);
    QFETCH(QString, shown);
    ErrorBoxes boxes;
    bool rest = false;
    // The handler refers to this function's local variables, so it must not be clicked after the
    // function returns.
    MainForm->ResetButton->OnClick = [&](TObject*) {
      const std::string text = message.toStdString();
      if (kind == 0) throw Exception(text);
      if (kind == 1) throw std::runtime_error(text);
      if (kind == 2) throw std::bad_alloc();
      if (kind == 3) throw EAbort();
      rest = true;
    };
    MainForm->ResetButton->Click();
    // Stays false only if the throw left the handler; a kind without a branch would set it and
    // fail here.
    QVERIFY(!rest);
    if (shown.isEmpty()) {
      QCOMPARE(boxes.Seen().size(), std::size_t{0});
    } else {
      QCOMPARE(boxes.Seen().size(), std::size_t{1});
      QCOMPARE(boxes.Seen()[0].Text, shown);
    }
    // The loop goes on and the window keeps working.
    MainForm->StartStopButton->Click();
    QVERIFY(MainForm->Timer1->Enabled());
  }

  void tabMovesBetweenTheTwoPushButtonsOnly() {
    QWidget* window = WindowOf(MainForm);
    QCOMPARE(window->focusWidget(), WidgetOf(MainForm->StartStopButton));
    QTest::keyClick(window->focusWidget(), Qt::Key_Tab);
    QCOMPARE(window->focusWidget(), WidgetOf(MainForm->ResetButton));
    // The second Tab wraps back to the first button, which shows that neither the display box nor
    // SpeedButton1 is a stop on the way.
    QTest::keyClick(window->focusWidget(), Qt::Key_Tab);
    QCOMPARE(window->focusWidget(), WidgetOf(MainForm->StartStopButton));
    QTest::keyClick(window->focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
    QCOMPARE(window->focusWidget(), WidgetOf(MainForm->ResetButton));
    QCOMPARE(WidgetOf(MainForm->SpeedButton1)->focusPolicy(), Qt::NoFocus);
  }

  void enterAndSpacePressTheFocusedButtonEscapeDoesNothing() {
    QWidget* window = WindowOf(MainForm);
    QTest::keyClick(window->focusWidget(), Qt::Key_Return);
    QVERIFY(MainForm->Timer1->Enabled());
    QTest::keyClick(window->focusWidget(), Qt::Key_Space);
    QVERIFY(!MainForm->Timer1->Enabled());
    // The stopwatch is stopped at this point, so an Escape that pressed the focused button would
    // start it and be noticed.
    QTest::keyClick(window->focusWidget(), Qt::Key_Escape);
    QVERIFY(!MainForm->Timer1->Enabled());
    QVERIFY(MainForm->Visible());
    // the focused button carries the default frame
    QVERIFY(DrawnFramed(MainForm->StartStopButton));
    QVERIFY(!DrawnFramed(MainForm->ResetButton));
  }

  void optionsButtonShowsTheOneConfigureDialog() {
    MainForm->SpeedButton1->Click();
    QTRY_VERIFY(Application->ActiveForm() == ConfigDialog);
    QVERIFY(ConfigDialog->Visible());
    // The tick serves as a marker: if the second click built or reloaded the dialog, it would be
    // gone.
    ConfigDialog->AlwaysOnTopCheck->SetChecked(true);
    MainForm->SpeedButton1->Click();
    QVERIFY(ConfigDialog->AlwaysOnTopCheck->Checked());
    // The main window and the two dialogs; a further dialog would make four.
    QCOMPARE(Application->Forms().size(), std::size_t{3});
  }

  void countingGoesOnWhileTheDialogIsOpenAndReturnShowsIt() {
    MainForm->StartStopButton->Click();
    MainForm->SpeedButton1->Click();
    QTRY_VERIFY(Application->ActiveForm() == ConfigDialog);
    DeliverTimerEvents(12);
    ConfigDialog->CancelButton->Click();
    QTRY_VERIFY(Application->ActiveForm() == MainForm);
    QCOMPARE(MainForm->TimeDisplayEdit->Text(), std::string("00:00:00:01.2"));
    QVERIFY(MainForm->Timer1->Enabled());
  }

  void activationFromTheSameFormDoesNotRebuildTheDisplay() {
    // A user returning from another program re-activates the form the
    // program already had active: OnActivate must not run.
    int calls = 0;
    MainForm->OnActivate = [&](TObject*) { ++calls; };
    // Relies on init having left MainForm as the active form. Only the detour through ConfigDialog
    // below makes its return a change, hence one call.
    Application->FormActivated(MainForm);
    QCOMPARE(calls, 0);
    Application->FormActivated(ConfigDialog);
    Application->FormActivated(MainForm);
    QCOMPARE(calls, 1);
  }

  void showCommandsThreeAndSevenAndAnyOther_data() {
    QTest::addColumn<int>("command");
    QTest::addColumn<Qt::WindowState>("state");
    QTest::newRow("7 shows minimized") << 7 << Qt::WindowMinimized;
    QTest::newRow("3 shows maximized") << 3 << Qt::WindowMaximized;
    QTest::newRow("2, another minimized one, shows normally") << 2 << Qt::WindowNoState;
    QTest::newRow("1 shows normally") << 1 << Qt::WindowNoState;
  }

  // The offscreen platform activates every window it shows, so the display
  // staying empty while minimized can only be seen on a real desktop.
  void showCommandsThreeAndSevenAndAnyOther() {
    QFETCH(int, command);
    QFETCH(Qt::WindowState, state);
    // init has already shown the window in its own way, so each row starts over with an unshown
    // form.
    EndProgram();
    Application->CreateForm(MainForm);
    Application->ShowMainForm(command);
    Settle();
    QVERIFY(MainForm->Visible());
    // The mask drops other flags, such as the one for an active window, which would upset the
    // comparison.
    QCOMPARE(WindowOf(MainForm)->windowState() & (Qt::WindowMinimized | Qt::WindowMaximized), state);
  }
};

// Returns what qExec gives: zero when all tests pass, otherwise nonzero.
int RunMainWindowTests(int argc, char** argv) {
  MainWindowTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "MainWindowTest.moc"
