// Start-up on Qt: which platform plugin a session gets, the exit codes and
// the error box of a start-up that fails, and the windows' layout on the
// offscreen screen at whatever scale the run gives it.

#include "WindowsTestSupport.h"

#include "QtPlatformChoice.h"
#include "Scaling.h"

#include <QLabel>
#include <QMessageBox>

namespace {

// A form whose description is nowhere, for a start-up that fails before
// the loop.
class TUndescribedForm : public TForm {
public:
  // The load throws inside the constructor, because no resource matches the name, so no object of
  // this class is ever completed.
  explicit TUndescribedForm(TComponent* Owner) : TForm(Owner) { LoadDescription("Undescribed", {}); }
  const char* ClassName() const override { return "TUndescribedForm"; }
};

TUndescribedForm* Undescribed = nullptr;

// Passed to RunProgram as the program's body. CreateForm raises before Run is reached, so the
// failure falls outside the message loop.
void CreateBrokenForm() {
  Application->Initialize();
  Application->SetTitle("Quentro 0.9");
  Application->CreateForm(Undescribed);
  Application->Run();
}

// Pairs a control with its rectangle at 96 dpi, relative to its parent; the layout test scales the
// rectangle before comparing.
struct Geometry {
  TControl* Control;
  QRect Designed;
};

}  // namespace

class StartupTest : public QObject {
  Q_OBJECT

private slots:
  // Qt Test calls this after every test function and every data row, even a failed one, so no test
  // inherits a running program or changed timer state from the one before.
  void cleanup() { EndProgram(); }

  // An empty field stands for a setting that is absent. An empty result means no plugin is chosen
  // here and Qt decides for itself.
  void waylandSessionsRunThroughXWhereverThereIsX_data() {
    QTest::addColumn<QString>("requested");
    QTest::addColumn<QString>("waylandDisplay");
    QTest::addColumn<QString>("x11Display");
    QTest::addColumn<QString>("sessionType");
    QTest::addColumn<QString>("chosen");
    QTest::newRow("Wayland with XWayland runs through X") << "" << "wayland-0" << ":0" << "wayland" << "xcb";
    QTest::newRow("Wayland without X runs natively") << "" << "wayland-0" << "" << "wayland" << "wayland";
    QTest::newRow("the session type alone means Wayland") << "" << "" << ":1" << "wayland" << "xcb";
    QTest::newRow("an X session is left to Qt") << "" << "" << ":0" << "x11" << "";
    QTest::newRow("the user's own choice stands") << "wayland" << "wayland-0" << ":0" << "wayland" << "";
    QTest::newRow("no display at all is left to Qt") << "" << "" << "" << "" << "";
  }

  void waylandSessionsRunThroughXWhereverThereIsX() {
    QFETCH(QString, requested);
    QFETCH(QString, waylandDisplay);
    QFETCH(QString, x11Display);
    QFETCH(QString, sessionType);
    QFETCH(QString, chosen);
    const std::string r = requested.toStdString(), w = waylandDisplay.toStdString(), x = x11Display.toStdString(),
                      t = sessionType.toStdString();
    QCOMPARE(QString::fromStdString(std::string(ChooseQtPlatform(r, w, x, t))), chosen);
  }

  void aFailureBeforeTheLoopEndsWithCodeOneAndAnApplicationErrorBox() {
    // Must exist before the program runs, since the error box appears during RunProgram and has to
    // be answered for the call to return.
    TestDriver::TErrorBoxAnswerer boxes;
    QCOMPARE(RunProgram(CreateBrokenForm), 1);
    QCOMPARE(boxes.Seen().size(), std::size_t{1});
    const QString text = QString::fromStdString(boxes.Seen()[0].Text);
    QCOMPARE(boxes.Seen()[0].Caption, std::string("Application Error"));
    // Only the start and the end are compared, because the address between them differs from build
    // to build.
    QVERIFY2(text.startsWith("Exception EFormDescriptionError in module windows_tests at "), qPrintable(text));
    QVERIFY2(text.endsWith("no resource named \"Undescribed.toml\""), qPrintable(text));
    QVERIFY(boxes.Seen()[0].StopIcon);
    for (QWidget* w : QApplication::topLevelWidgets())
      QVERIFY2(!w->isVisible() || qobject_cast<QMessageBox*>(w), "a window was shown");
  }

  void aNormalEndGivesCodeZero() {
    QCOMPARE(RunProgram([] {}), 0);
  }

  void layoutFollowsTheDescriptionsScaledByTheTextHeight() {
    StartProgram();
    // 13 is the text height at 96 dpi, so textHeight / 13 is the factor for every place and size
    // below. Any other dpi must give another height, or the scaling would go untested.
    const int textHeight = MainForm->NativeWindow().TextHeight();
    const int dpi = NativePlatform().PixelsPerInch();
    if (dpi == 96) QCOMPARE(textHeight, 13);
    else QVERIFY2(textHeight != 13, "this run was meant to scale");
    // Each of the four numbers is scaled by itself. With a text height of 26, {103, 5, 21, 21}
    // becomes {206, 10, 42, 42}.
    auto scaled = [&](QRect r) {
      return QRect(MulDiv(r.x(), textHeight, 13), MulDiv(r.y(), textHeight, 13), MulDiv(r.width(), textHeight, 13),
                   MulDiv(r.height(), textHeight, 13));
    };
    const std::vector<Geometry> controls = {
        {MainForm->SpeedButton1, {103, 5, 21, 21}},     {MainForm->TimeDisplayEdit, {5, 5, 92, 21}},
        {MainForm->StartStopButton, {5, 30, 59, 25}},   {MainForm->ResetButton, {67, 30, 57, 25}},
        {ConfigDialog->AlwaysOnTopCheck, {8, 8, 89, 17}}, {ConfigDialog->OKButton, {7, 36, 26, 25}},
        {ConfigDialog->CancelButton, {35, 36, 42, 25}}, {ConfigDialog->AboutButton, {80, 36, 42, 25}},
        {AboutBox->Panel1, {8, 8, 169, 81}},            {AboutBox->ProgramIcon, {8, 8, 64, 64}},
        {AboutBox->OKButton, {53, 94, 75, 25}}};
    for (const Geometry& g : controls) QCOMPARE(WidgetOf(g.Control)->geometry(), scaled(g.Designed));

    // Only the size matters in these rectangles; the zero origin is a filler.
    QCOMPARE(WindowOf(MainForm)->size(), scaled({0, 0, 128, 59}).size());
    QCOMPARE(WindowOf(ConfigDialog)->size(), scaled({0, 0, 130, 62}).size());
    QCOMPARE(WindowOf(AboutBox)->size(), scaled({0, 0, 182, 121}).size());
    // The places scale too, so that the windows still lie side by side.
    QCOMPARE(WindowOf(MainForm)->pos(), scaled({211, 128, 0, 0}).topLeft());
    // At 96 dpi the main window ends at 211 + 128 = 339, left of this window's 364.
    QCOMPARE(WindowOf(ConfigDialog)->pos(), scaled({364, 138, 0, 0}).topLeft());
    // The font follows the dpi rather than the text height: 11 pixels at 96 dpi become 22 at 192.
    QCOMPARE(WidgetOf(ConfigDialog->OKButton)->font().pixelSize(), MulDiv(11, dpi, 96));

    // Labels size themselves to their text, from their designed place.
    for (TLabel* label : {AboutBox->ProductName, AboutBox->Comments, AboutBox->Copyright, AboutBox->Version}) {
      QWidget* w = WidgetOf(label);
      QCOMPARE(w->x(), MulDiv(80, textHeight, 13));
      // The height must be a whole number of text lines, which allows for a label that wraps.
      QCOMPARE(w->height() % textHeight, 0);
      QVERIFY(w->width() >= QFontMetrics(w->font()).horizontalAdvance(qobject_cast<QLabel*>(w)->text()));
    }
    QVERIFY(qobject_cast<QLabel*>(WidgetOf(AboutBox->Comments))->wordWrap());
  }
};

// Returns what qExec gives, zero when all tests pass, so the caller can combine it into an exit
// code.
int RunStartupTests(int argc, char** argv) {
  StartupTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "StartupTest.moc"
