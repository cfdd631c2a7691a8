/*
 * Drives the Configure dialog and the About box by clicks and keys, and checks what they do to the
 * main window's style, place and count, to the focus and to the active window. The tests share the
 * program's global forms, which init and cleanup start and end around each test. OpenAbout presses
 * a button on ConfigDialog, so the tests call OpenConfigure before it. Activation arrives through
 * the event loop, so checks of the active form mostly wait with QTRY_VERIFY instead of looking
 * once.
 */
#include "WindowsTestSupport.h"

#include "Scaling.h"

#include <QCheckBox>
#include <QPushButton>
#include <QScreen>

namespace {

void OpenConfigure() {
  MainForm->SpeedButton1->Click();
  QTRY_VERIFY(Application->ActiveForm() == ConfigDialog);
}

void OpenAbout() {
  ConfigDialog->AboutButton->Click();
  QTRY_VERIFY(Application->ActiveForm() == AboutBox);
}

// A window remembers its focus widget even while it is not the active one, so keys reach the
// intended form either way.
QWidget* Focused(TForm* form) { return WindowOf(form)->focusWidget(); }

void Key(TForm* form, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
  QTest::keyClick(Focused(form), static_cast<Qt::Key>(key), modifiers);
}

bool StaysOnTopNatively() {
  return (WindowOf(MainForm)->windowFlags() & Qt::WindowStaysOnTopHint) != 0;
}

}  // namespace

class DialogsTest : public QObject {
  Q_OBJECT

private slots:
  // QTest calls init and cleanup around every test function and every data row, so no row starts
  // with the style or tick an earlier one set.
  void init() { StartProgram(); }
  void cleanup() { EndProgram(); }

  void okWithoutTouchingTheBoxChangesNothing() {
    OpenConfigure();
    // The native id tells a window left alone from one rebuilt with the same style, which
    // FormStyle cannot show.
    const WId before = WindowOf(MainForm)->windowHandle()->winId();
    ConfigDialog->OKButton->Click();
    QVERIFY(!ConfigDialog->Visible());
    QCOMPARE(MainForm->FormStyle(), fsNormal);
    QCOMPARE(WindowOf(MainForm)->windowHandle()->winId(), before);
  }

  void alwaysOnTopAppliedKeepsPlaceTextAndCountAndActivatesTheMainWindow() {
    MainForm->StartStopButton->Click();
    // Each timer event adds a tenth, so three give .3; the one delivered after the style change
    // must give .4, which shows that the count went on and did not restart.
    DeliverTimerEvents(3);
    const QPoint place = WindowOf(MainForm)->pos();
    OpenConfigure();
    ConfigDialog->AlwaysOnTopCheck->Click();
    ConfigDialog->OKButton->Click();
    QCOMPARE(MainForm->FormStyle(), fsStayOnTop);
    QVERIFY(StaysOnTopNatively());
    QVERIFY(!ConfigDialog->Visible());
    QTRY_VERIFY(Application->ActiveForm() == MainForm);
    QCOMPARE(WindowOf(MainForm)->pos(), place);
    QCOMPARE(WindowOf(MainForm)->size(), QSize(128, 59));
    QCOMPARE(MainForm->TimeDisplayEdit->Text(), std::string("00:00:00:00.3"));
    QVERIFY(MainForm->Timer1->Enabled());
    DeliverTimerEvents(1);
    QCOMPARE(MainForm->TimeDisplayEdit->Text(), std::string("00:00:00:00.4"));

    // OK again with the box still ticked: the window is left alone.
    OpenConfigure();
    const WId before = WindowOf(MainForm)->windowHandle()->winId();
    ConfigDialog->OKButton->Click();
    QCOMPARE(WindowOf(MainForm)->windowHandle()->winId(), before);

    // Cleared and applied: an ordinary window again.
    OpenConfigure();
    // The box is still ticked from the first round, so this click clears it.
    ConfigDialog->AlwaysOnTopCheck->Click();
    ConfigDialog->OKButton->Click();
    QCOMPARE(MainForm->FormStyle(), fsNormal);
    QVERIFY(!StaysOnTopNatively());
  }

  void settingTheStyleTheWindowHasLeavesTheActiveWindowAlone() {
    // The first call changes the style and brings the main window forward; only the second, made
    // while ConfigDialog is active, sets a style the window already has.
    MainForm->SetFormStyle(fsStayOnTop);
    QTRY_VERIFY(Application->ActiveForm() == MainForm);
    OpenConfigure();
    const WId before = WindowOf(MainForm)->windowHandle()->winId();
    MainForm->SetFormStyle(fsStayOnTop);
    Settle();
    QVERIFY(Application->ActiveForm() == ConfigDialog);
    QCOMPARE(WindowOf(MainForm)->windowHandle()->winId(), before);
  }

  void cancelEscapeAndCloseKeepTheStyleAndTheTickedBox_data() {
    // The number picks the way of closing in the test below; each row runs it in a program started
    // anew.
    QTest::addColumn<int>("way");
    QTest::newRow("Cancel") << 0;
    QTest::newRow("Escape") << 1;
    QTest::newRow("close button") << 2;
  }

  void cancelEscapeAndCloseKeepTheStyleAndTheTickedBox() {
    QFETCH(int, way);
    OpenConfigure();
    ConfigDialog->AlwaysOnTopCheck->Click();
    if (way == 0) ConfigDialog->CancelButton->Click();
    if (way == 1) Key(ConfigDialog, Qt::Key_Escape);
    if (way == 2) WindowOf(ConfigDialog)->close();
    QVERIFY(!ConfigDialog->Visible());
    QCOMPARE(MainForm->FormStyle(), fsNormal);
    // The tick outlives the dismissal though it was not applied, so OK alone now applies it, with
    // no second click.
    OpenConfigure();
    QVERIFY(ConfigDialog->AlwaysOnTopCheck->Checked());
    ConfigDialog->OKButton->Click();
    QCOMPARE(MainForm->FormStyle(), fsStayOnTop);
  }

  void tabAndArrowsCycleTheDialogsTabOrder() {
    OpenConfigure();
    const std::vector<TControl*> order = {ConfigDialog->OKButton, ConfigDialog->CancelButton,
                                          ConfigDialog->AlwaysOnTopCheck, ConfigDialog->AboutButton};
    QCOMPARE(Focused(ConfigDialog), WidgetOf(order[0]));
    // Runs one step past the last control to check the wrap: at i = 4 the index is 4 % 4 = 0, the
    // OK button again.
    for (std::size_t i = 1; i <= order.size(); ++i) {
      Key(ConfigDialog, Qt::Key_Tab);
      QCOMPARE(Focused(ConfigDialog), WidgetOf(order[i % order.size()]));
    }
    Key(ConfigDialog, Qt::Key_Backtab, Qt::ShiftModifier);
    QCOMPARE(Focused(ConfigDialog), WidgetOf(order[3]));
    // Right and Down go forward, Left and Up back, wrapping at the ends: from 3 to 0, 1, 0 and 3
    // again.
    Key(ConfigDialog, Qt::Key_Right);
    QCOMPARE(Focused(ConfigDialog), WidgetOf(order[0]));
    Key(ConfigDialog, Qt::Key_Down);
    QCOMPARE(Focused(ConfigDialog), WidgetOf(order[1]));
    Key(ConfigDialog, Qt::Key_Left);
    QCOMPARE(Focused(ConfigDialog), WidgetOf(order[0]));
    Key(ConfigDialog, Qt::Key_Up);
    QCOMPARE(Focused(ConfigDialog), WidgetOf(order[3]));
  }

  void enterPressesTheFocusedButtonOrOkFromTheBox() {
    OpenConfigure();
    ConfigDialog->AlwaysOnTopCheck->SetFocus();
    Key(ConfigDialog, Qt::Key_Space);
    QVERIFY(ConfigDialog->AlwaysOnTopCheck->Checked());
    // With the focus on the check box, OK has the default frame and so takes the Enter that
    // follows.
    QVERIFY(DrawnFramed(ConfigDialog->OKButton));
    Key(ConfigDialog, Qt::Key_Return);
    QVERIFY(!ConfigDialog->Visible());
    QCOMPARE(MainForm->FormStyle(), fsStayOnTop);

    OpenConfigure();
    ConfigDialog->CancelButton->SetFocus();
    QTRY_VERIFY(DrawnFramed(ConfigDialog->CancelButton));
    QVERIFY(!DrawnFramed(ConfigDialog->OKButton));
    // Unticked so that the two buttons give different results: had Enter pressed OK, the style
    // would now be fsNormal.
    ConfigDialog->AlwaysOnTopCheck->SetChecked(false);
    Key(ConfigDialog, Qt::Key_Return);
    QVERIFY(!ConfigDialog->Visible());
    QCOMPARE(MainForm->FormStyle(), fsStayOnTop);

    OpenConfigure();
    ConfigDialog->AboutButton->SetFocus();
    Key(ConfigDialog, Qt::Key_Escape);  // Escape presses Cancel, not About
    QVERIFY(!ConfigDialog->Visible());
    QVERIFY(!AboutBox->Visible());

    OpenConfigure();
    QCOMPARE(Focused(ConfigDialog), WidgetOf(ConfigDialog->AboutButton));  // focus remembered
    Key(ConfigDialog, Qt::Key_Return);
    QTRY_VERIFY(AboutBox->Visible());
    QVERIFY(ConfigDialog->Visible());
  }

  // The same keys without a modifier close the dialog, Escape through Cancel and Enter on the
  // check box through OK.
  void escapeAndEnterWithAModifierDoNothing() {
    OpenConfigure();
    Key(ConfigDialog, Qt::Key_Escape, Qt::ShiftModifier);
    QVERIFY(ConfigDialog->Visible());
    ConfigDialog->AlwaysOnTopCheck->SetFocus();
    Key(ConfigDialog, Qt::Key_Return, Qt::ControlModifier);
    QVERIFY(ConfigDialog->Visible());
  }

  void aboutBoxIsCentredOnceThenReturnsWhereItWasLeft() {
    OpenConfigure();
    OpenAbout();
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    const QRect outer = WindowOf(AboutBox)->frameGeometry();
    // The expected place comes from the outer size, frame included, since it is compared with the
    // frame's corner.
    const TPoint centre = CentredPosition({screen.width(), screen.height()}, {outer.width(), outer.height()});
    QCOMPARE(outer.topLeft(), QPoint(centre.X, centre.Y));

    // A place unlike the centred one, so that centring a second time would show.
    WindowOf(AboutBox)->move(30, 40);
    AboutBox->OKButton->Click();
    QVERIFY(!AboutBox->Visible());
    QVERIFY(ConfigDialog->Visible());
    OpenAbout();
    QCOMPARE(WindowOf(AboutBox)->pos(), QPoint(30, 40));
  }

  void aboutPressedAgainRaisesTheOneBox() {
    OpenConfigure();
    OpenAbout();
    ConfigDialog->AboutButton->Click();
    QTRY_VERIFY(Application->ActiveForm() == AboutBox);
    // The main window, Configure and one About box; a second box would make four.
    QCOMPARE(Application->Forms().size(), std::size_t{3});
    // The About box must not go away with the dialog that opened it.
    ConfigDialog->Hide();
    QVERIFY(AboutBox->Visible());
  }

  void aboutBoxKeys() {
    OpenConfigure();
    OpenAbout();
    QCOMPARE(Focused(AboutBox), WidgetOf(AboutBox->OKButton));
    Key(AboutBox, Qt::Key_Tab);
    // OK is the only stop for Tab here, so the focus comes back to it.
    QCOMPARE(Focused(AboutBox), WidgetOf(AboutBox->OKButton));
    // Unlike in Configure, Escape has no button to press here and the box stays open.
    Key(AboutBox, Qt::Key_Escape);
    QVERIFY(AboutBox->Visible());
    Key(AboutBox, Qt::Key_Return);
    QVERIFY(!AboutBox->Visible());
  }

  void hidingTheActiveDialogPrefersAWindowThatIsNotTopMost() {
    MainForm->SetFormStyle(fsStayOnTop);
    QTRY_VERIFY(Application->ActiveForm() == MainForm);
    OpenConfigure();
    OpenAbout();
    // Opening the About box made it active, so Configure has to be activated again before it can
    // be hidden as the active dialog. Of the two windows left, the main one is top-most, so the
    // About box must be chosen.
    ConfigDialog->NativeWindow().BringToFrontAndActivate();
    QTRY_VERIFY(Application->ActiveForm() == ConfigDialog);
    ConfigDialog->CancelButton->Click();
    QTRY_VERIFY(Application->ActiveForm() == AboutBox);
  }

  void returningToTheMainWindowRebuildsTheDisplay() {
    OpenConfigure();
    // Ticks the count directly, past the timer, so that the display can only catch up when the
    // main window comes back.
    ElapsedTime.Tick();  // a change the display has not shown yet
    ConfigDialog->CancelButton->Click();
    QTRY_COMPARE(MainForm->TimeDisplayEdit->Text(), std::string("00:00:00:00.1"));
  }
};

// Returns what qExec returns, which is 0 when every test passed.
int RunDialogsTests(int argc, char** argv) {
  DialogsTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "DialogsTest.moc"
