// The time display box as a user meets it: selecting and copying its text
// with the keyboard and the mouse, never changing it, and what is on the
// screen after the program replaces the text, which the box redraws only
// in part.

#include "UnitsTestSupport.h"

#include <QClipboard>
#include <QScreen>

namespace {

QWidget* Box() { return WidgetOf(MainForm->TimeDisplayEdit); }

// The left edge of character index in the box, from its own font: the
// text starts inside the two-pixel frame and a pixel of margin.
int EdgeOf(int index) {
  return 3 + Box()->fontMetrics().horizontalAdvance(QString::fromStdString(MainForm->TimeDisplayEdit->Text()).left(index));
}

// What the screen shows of the box, as opposed to what a full repaint of it
// would draw.
QImage OnScreen() {
  QWidget* window = Box()->window();
  const QPoint at = Box()->mapTo(window, QPoint(0, 0));
  return window->screen()->grabWindow(window->winId(), at.x(), at.y(), Box()->width(), Box()->height()).toImage();
}

QImage Repainted() { return Box()->grab().toImage(); }

}  // namespace

class TimeDisplayTest : public QObject {
  Q_OBJECT

private slots:
  void init() {
    StartProgram();
    CountTenths(25);
    QGuiApplication::clipboard()->setText("marker");
  }
  void cleanup() { EndTheProgram(); }

  void selectingAndCopying_data() {
    QTest::addColumn<QString>("gesture");
    QTest::addColumn<QString>("copied");
    QTest::newRow("Ctrl+A, Ctrl+C copies the whole time") << "ctrl+a ctrl+c" << "00:00:00:02.5";
    QTest::newRow("Ctrl+Insert copies as Ctrl+C does") << "ctrl+a ctrl+insert" << "00:00:00:02.5";
    QTest::newRow("Shift+Home from the end takes it all") << "end shift+home ctrl+c" << "00:00:00:02.5";
    QTest::newRow("Shift+Left twice takes the last two characters") << "end shift+left shift+left ctrl+c" << ".5";
    // Ctrl+A leaves the caret at the end; an arrow steps on from there.
    QTest::newRow("Left ends a selection a step before the caret") << "ctrl+a left shift+right ctrl+c" << "5";
    QTest::newRow("Right ends a selection at the caret, at the end") << "ctrl+a right shift+left ctrl+c" << "5";
    QTest::newRow("a double click takes it all") << "double ctrl+c" << "00:00:00:02.5";
    QTest::newRow("a drag over the first two digits takes them") << "drag ctrl+c" << "00";
    QTest::newRow("nothing selected copies nothing") << "home ctrl+c" << "marker";
  }

  void selectingAndCopying() {
    QFETCH(QString, gesture);
    QFETCH(QString, copied);
    QTest::mouseClick(Box(), Qt::LeftButton, {}, QPoint(EdgeOf(13) + 2, Box()->height() / 2));
    QVERIFY(Box()->hasFocus());
    for (const QString& step : gesture.split(' ')) {
      const int y = Box()->height() / 2;
      if (step == "double") {
        QTest::mouseDClick(Box(), Qt::LeftButton, {}, QPoint(EdgeOf(3), y));
      } else if (step == "drag") {
        QTest::mousePress(Box(), Qt::LeftButton, {}, QPoint(EdgeOf(0), y));
        QTest::mouseMove(Box(), QPoint(EdgeOf(1), y));
        QTest::mouseMove(Box(), QPoint(EdgeOf(2), y));
        QTest::mouseRelease(Box(), Qt::LeftButton, {}, QPoint(EdgeOf(2), y));
      } else {
        QTest::keySequence(Box(), QKeySequence(step));
      }
    }
    QCOMPARE(QGuiApplication::clipboard()->text(), copied);
  }

  void typingCutAndPasteChangeNothing() {
    QTest::mouseClick(Box(), Qt::LeftButton, {}, QPoint(EdgeOf(5), Box()->height() / 2));
    QTest::keyClicks(Box(), "12");
    for (const char* keys : {"backspace", "delete", "ctrl+a", "ctrl+x", "ctrl+v", "ctrl+z"})
      QTest::keySequence(Box(), QKeySequence(keys));
    QCOMPARE(MainForm->TimeDisplayEdit->Text(), std::string("00:00:00:02.5"));
    QCOMPARE(QGuiApplication::clipboard()->text(), QString("marker"));
  }

  void aNewTextEndsTheSelection() {
    QTest::mouseClick(Box(), Qt::LeftButton, {}, QPoint(EdgeOf(5), Box()->height() / 2));
    QTest::keySequence(Box(), QKeySequence("ctrl+a"));
    CountTenths(1);
    QTest::keySequence(Box(), QKeySequence("ctrl+c"));
    QCOMPARE(QGuiApplication::clipboard()->text(), QString("marker"));
  }

  // The box repaints only from the first character that changed; whatever
  // changed, the screen must end up as a full repaint would draw it.
  void theScreenMatchesAFullRepaint_data() {
    QTest::addColumn<int>("ticks");
    QTest::addColumn<bool>("selected");
    QTest::newRow("the tenths digit changes") << 1 << false;
    QTest::newRow("9.9 carries into the tens of seconds") << 75 << false;
    QTest::newRow("a selection is cleared everywhere") << 1 << true;
    QTest::newRow("Reset gives a text of the same length") << -1 << false;
  }

  void theScreenMatchesAFullRepaint() {
    QFETCH(int, ticks);
    QFETCH(bool, selected);
    if (selected) {
      QTest::mouseClick(Box(), Qt::LeftButton, {}, QPoint(EdgeOf(5), Box()->height() / 2));
      QTest::keySequence(Box(), QKeySequence("ctrl+a"));
    }
    QTest::qWait(20);
    const QImage before = OnScreen();
    if (ticks < 0) MainForm->ResetButton->Click();
    else CountTenths(ticks);
    QTest::qWait(20);
    QVERIFY(OnScreen() != before);
    QCOMPARE(OnScreen(), Repainted());
  }
};

int RunTimeDisplayTests(int argc, char** argv) {
  TimeDisplayTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "TimeDisplayTest.moc"
