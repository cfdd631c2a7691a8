// Start-up on Qt: which platform plugin a session gets, the exit codes and
// the error box of a start-up that fails, and the windows' layout on the
// offscreen screen at whatever scale the run gives it.

#include "UnitsTestSupport.h"

#include "DesignedGeometry.h"
#include "QtPlatformChoice.h"
#include "Scaling.h"

#include <QLabel>
#include <QMessageBox>

namespace {

// A form whose description is nowhere, for a start-up that fails before
// the loop.
class TUndescribedForm : public TForm {
public:
  // The description is loaded in the constructor, so the failure arises inside CreateForm, before
  // Run is reached. The name given here comes back in the error text as "Undescribed.toml", which
  // the test below compares.
  explicit TUndescribedForm(TComponent* Owner) : TForm(Owner) { LoadDescription("Undescribed", {}); }
  const char* ClassName() const override { return "TUndescribedForm"; }
};

// CreateForm learns from this pointer's type which form to build.
TUndescribedForm* Undescribed = nullptr;

// The body handed to RunProgram. The title is set before the form is created, so it is already in
// place when the creation fails.
void CreateBrokenForm() {
  Application->Initialize();
  Application->SetTitle(ApplicationTitle);
  Application->CreateForm(Undescribed);
  Application->Run();
}

// Pairs a live control with the two names that find its designed box. The form's name is needed as
// well, because OKButton exists in both ConfigDialog and AboutBox. The pointers own nothing.
struct Placed {
  const char* Form;
  const char* Name;
  TControl* Control;
};

}  // namespace

// QtTest runs each private slot as a test, and a slot with a _data partner once for each row of
// it. The tests of the two environment functions need no program; the others run one or start one
// themselves.
class StartupTest : public QObject {
  Q_OBJECT

private slots:
  // QtTest calls this after every test function and every data row, so EndTheProgram also has to
  // cope when no program was started.
  void cleanup() { EndTheProgram(); }

  // The column names and types must match the QFETCH calls in the test. An empty "chosen" means
  // that no platform is forced and Qt picks its own.
  void waylandSessionsRunThroughXWhereverThereIsX_data() {
    QTest::addColumn<QString>("requested");
    QTest::addColumn<QString>("waylandDisplay");
    QTest::addColumn<QString>("x11Display");
    QTest::addColumn<QString>("sessionType");
    QTest::addColumn<QString>("chosen");
    QTest::newRow("Wayland with XWayland runs through X") << "" << "wayland-0" << ":0" << "wayland" << "xcb";
    QTest::newRow("Wayland without X runs natively") << "" << "wayland-0" << "" << "wayland" << "wayland";
    // No Wayland display is named here, yet the session type is enough to get xcb, since X is
    // there on :1.
    QTest::newRow("the session type alone means Wayland") << "" << "" << ":1" << "wayland" << "xcb";
    QTest::newRow("an X session is left to Qt") << "" << "" << ":0" << "x11" << "";
    // The same environment as in the first row, which gives xcb; only the request differs, and it
    // makes the function choose nothing.
    QTest::newRow("the user's own choice stands") << "wayland" << "wayland-0" << ":0" << "wayland" << "";
    QTest::newRow("no display at all is left to Qt") << "" << "" << "" << "" << "";
  }

  void waylandSessionsRunThroughXWhereverThereIsX() {
    QFETCH(QString, requested);
    QFETCH(QString, waylandDisplay);
    QFETCH(QString, x11Display);
    QFETCH(QString, sessionType);
    QFETCH(QString, chosen);
    // Named strings live until the end of the test, so a result that only refers to its arguments
    // would still be valid when it is copied for the comparison.
    const std::string r = requested.toStdString(), w = waylandDisplay.toStdString(), x = x11Display.toStdString(),
                      t = sessionType.toStdString();
    QCOMPARE(QString::fromStdString(std::string(ChooseQtPlatform(r, w, x, t))), chosen);
  }

  void gtksThemeIsToldFromTheEnvironmentAsQtTellsIt_data() {
    QTest::addColumn<QString>("requestedTheme");
    QTest::addColumn<QString>("currentDesktop");
    QTest::addColumn<bool>("fromGtk");
    QTest::newRow("GNOME") << "" << "GNOME" << true;
    // The desktop may be a list parted by colons, and one matching entry is enough.
    QTest::newRow("Ubuntu's GNOME, a list") << "" << "ubuntu:GNOME" << true;
    QTest::newRow("Cinnamon in lower case") << "" << "x-cinnamon" << true;
    QTest::newRow("Xfce") << "" << "XFCE" << true;
    QTest::newRow("KDE") << "" << "KDE" << false;
    // Entries are compared whole: a test for the beginning "GNOME" would wrongly give true here.
    QTest::newRow("a name that only begins like one") << "" << "GNOME-Flashback-ish" << false;
    QTest::newRow("no desktop") << "" << "" << false;
    // A requested theme outranks the desktop: gtk3 gives true even on KDE, and in the next row
    // qt6ct gives false even on GNOME.
    QTest::newRow("GTK's asked for by name") << "gtk3" << "KDE" << true;
    QTest::newRow("another asked for on GNOME") << "qt6ct" << "GNOME" << false;
    // With no desktop set, the true can come only from the first entry of the requested list.
    QTest::newRow("a list that begins with GTK's") << "gtk3:gnome" << "" << true;
  }

  void gtksThemeIsToldFromTheEnvironmentAsQtTellsIt() {
    QFETCH(QString, requestedTheme);
    QFETCH(QString, currentDesktop);
    QFETCH(bool, fromGtk);
    QCOMPARE(QtThemeComesFromGtk(requestedTheme.toStdString(), currentDesktop.toStdString()), fromGtk);
  }

  void aFailureBeforeTheLoopEndsWithCodeOneAndAnApplicationErrorBox() {
    // Must exist before RunProgram, because the box comes up during that call; what it recorded is
    // read afterwards.
    TestDriver::TErrorBoxAnswerer boxes;
    QCOMPARE(RunProgram(CreateBrokenForm), 1);
    QCOMPARE(boxes.Seen().size(), std::size_t{1});
    const QString text = QString::fromStdString(boxes.Seen()[0].Text);
    QCOMPARE(boxes.Seen()[0].Caption, std::string("Application Error"));
    // Only the beginning and the end of the text are compared, which leaves what follows "at"
    // open. The module is this test program, so renaming the program changes the expected text.
    QVERIFY2(text.startsWith("Exception EFormDescriptionError in module units_tests at "), qPrintable(text));
    QVERIFY2(text.endsWith("no resource named \"Undescribed.toml\""), qPrintable(text));
    QVERIFY(boxes.Seen()[0].StopIcon);
    // Qt lists hidden top-level widgets too, so only visible ones count, and the error box itself
    // is allowed.
    for (QWidget* w : QApplication::topLevelWidgets())
      QVERIFY2(!w->isVisible() || qobject_cast<QMessageBox*>(w), "a window was shown");
  }

  void aNormalEndGivesCodeZero() {
    // A body that returns without creating a form or running the loop still counts as a normal
    // end.
    QCOMPARE(RunProgram([] {}), 0);
  }

  void layoutFollowsTheDescriptionsScaledByTheTextHeight() {
    StartProgram();
    // Measured on the running form, not worked out from the dpi, because a font's line height need
    // not grow in exact step with it.
    const int textHeight = MainForm->NativeWindow().TextHeight();
    const int dpi = NativePlatform().PixelsPerInch();
    // At a height of 13 the scaling changes nothing, so on a scaled screen the comparisons below
    // would prove nothing; such a run fails here instead.
    if (dpi == 96) QCOMPARE(textHeight, 13);
    else QVERIFY2(textHeight != 13, "this run was meant to scale");
    // Scales each of the four numbers by textHeight / 13 on its own. With a text height of 26, a
    // left of 10 and a width of 50 become 20 and 100. Taking the width from scaled edges could
    // differ by a pixel through rounding.
    auto scaled = [&](const TDesignedBox& r) {
      return QRect(MulDiv(r.Left, textHeight, 13), MulDiv(r.Top, textHeight, 13), MulDiv(r.Width, textHeight, 13),
                   MulDiv(r.Height, textHeight, 13));
    };
    // Filled only after StartProgram, since the forms and their controls must exist. The About
    // box's labels are left out because their size follows their text; they are checked further
    // down.
    const std::vector<Placed> controls = {
        {"MainForm", "SpeedButton1", MainForm->SpeedButton1},
        {"MainForm", "TimeDisplayEdit", MainForm->TimeDisplayEdit},
        {"MainForm", "StartStopButton", MainForm->StartStopButton},
        {"MainForm", "ResetButton", MainForm->ResetButton},
        {"ConfigDialog", "AlwaysOnTopCheck", ConfigDialog->AlwaysOnTopCheck},
        {"ConfigDialog", "OKButton", ConfigDialog->OKButton},
        {"ConfigDialog", "CancelButton", ConfigDialog->CancelButton},
        {"ConfigDialog", "AboutButton", ConfigDialog->AboutButton},
        {"AboutBox", "Panel1", AboutBox->Panel1},
        {"AboutBox", "ProgramIcon", AboutBox->ProgramIcon},
        {"AboutBox", "OKButton", AboutBox->OKButton}};
    for (const Placed& c : controls)
      QCOMPARE(WidgetOf(c.Control)->geometry(), scaled(DesignedControl(c.Form, c.Name)));

    const std::vector<std::pair<const char*, TForm*>> windows = {
        {"MainForm", MainForm}, {"ConfigDialog", ConfigDialog}, {"AboutBox", AboutBox}};
    // Only the sizes are compared here; the places of the first two windows follow separately.
    for (const auto& [name, form] : windows) QCOMPARE(WindowOf(form)->size(), scaled(DesignedWindow(name)).size());
    // The places scale too, so that the windows still lie side by side.
    QCOMPARE(WindowOf(MainForm)->pos(), scaled(DesignedWindow("MainForm")).topLeft());
    QCOMPARE(WindowOf(ConfigDialog)->pos(), scaled(DesignedWindow("ConfigDialog")).topLeft());
    // The font goes by the dpi, not by the text height: 11 pixels at 96 dpi, 22 at 192.
    QCOMPARE(WidgetOf(ConfigDialog->OKButton)->font().pixelSize(), MulDiv(11, dpi, 96));

    // Labels size themselves to their text, from their designed place.
    for (TLabel* label : {AboutBox->ProductName, AboutBox->Comments, AboutBox->Copyright, AboutBox->Version}) {
      QWidget* w = WidgetOf(label);
      QCOMPARE(w->x(), scaled(DesignedControl("AboutBox", label->Name)).x());
      // A label is a whole number of lines high, for example 26 pixels for two lines of 13.
      QCOMPARE(w->height() % textHeight, 0);
      QVERIFY(w->width() >= QFontMetrics(w->font()).horizontalAdvance(qobject_cast<QLabel*>(w)->text()));
    }
    QVERIFY(qobject_cast<QLabel*>(WidgetOf(AboutBox->Comments))->wordWrap());
  }
};

// Called from main, which has already created the QApplication and removed the group's name from
// the arguments. qExec returns the number of failed tests, which becomes the exit code, so 0 means
// success.
int RunStartupTests(int argc, char** argv) {
  StartupTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "StartupTest.moc"
