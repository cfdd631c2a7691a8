// The Qt 6 platform: the QApplication, its look (the classic Windows style,
// the classic colours or the desktop's, the "MS Sans Serif" bitmap font
// when the system has it),
// tooltips, message boxes, the event loop and the end of the session.

#include "QtPlatform.h"

#include "QtAccessible.h"
#include "QtColours.h"
#include "QtDesktopState.h"
#include "QtEndSignals.h"
#include "QtEnvironment.h"
#include "QtSession.h"
#include "QtStartFailure.h"
#include "QtTimer.h"
#include "QtWindow.h"

#include <QAccessible>
#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFontInfo>
#include <QLoggingCategory>
#include <QMessageBox>
#include <QProxyStyle>
#include <QScreen>
#include <QSocketNotifier>
#include <QStyleFactory>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <unistd.h>

Q_LOGGING_CATEGORY(QuentroTimerLog, "quentro.timer", QtWarningMsg)

namespace {

bool hintsOn = false;
bool desktopColours = false;
// As the layer gives them (SetHints).
int hintPause = 0;
int hintHidePause = 0;
QMargins frameMargins;

// The classic style, with the program's tooltip pause.
class ClassicStyle final : public QProxyStyle {
public:
  ClassicStyle() : QProxyStyle(QStyleFactory::create("Windows")) {}
  int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                QStyleHintReturn* data) const override {
    if (hint == SH_ToolTip_WakeUpDelay) return hintPause;
    return QProxyStyle::styleHint(hint, option, widget, data);
  }
};

// Qt ends the process itself when the connection to the display breaks (an
// X server or compositor gone, as at the end of a session), by exit(1) or
// _exit(1), after saying so in these words. Said, the program ends first,
// through its ending steps, with the code of any other end of a session.
std::function<void()> endNowOnLostDisplay;
QtMessageHandler qtMessages = nullptr;

void OnQtMessage(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  if (type == QtWarningMsg &&
      (message.startsWith(QLatin1String("The X11 connection broke")) ||
       message.startsWith(QLatin1String("The Wayland connection")))) {
    static bool ending = false;
    if (!ending && endNowOnLostDisplay) {
      ending = true;
      // Should taking the windows down hang on the dead connection, the
      // process still ends, and still with 0.
      std::signal(SIGALRM, [](int) { _exit(0); });
      alarm(2);
      endNowOnLostDisplay();
    }
    _exit(0);
  }
  if (qtMessages) qtMessages(type, context, message);
}

class QtPlatform final : public TNativePlatform {
public:
  QtPlatform() {
    if (!QCoreApplication::instance()) {
      PrepareQtEnvironment();
      // The program reads no command line: Qt gets only the program name.
      static int argc = 1;
      static char name[] = "quentro";
      static char* argv[] = {name, nullptr};
      ownApplication_ = std::make_unique<QApplication>(argc, argv);
    }
    QApplication::setQuitOnLastWindowClosed(false);
    qtMessages = qInstallMessageHandler(OnQtMessage);
    QtSession::Install([this] { EndSession(); });
    QAccessible::installFactory(&QtAccessibleFactory);
    // Wine's fonts carry the classic bitmap face under its real name;
    // fontconfig does not look in their folder, so it is registered here.
    // Where no package gives it, the stand-in face draws the windows.
    const QString classicFont = QStringLiteral(QUENTRO_CLASSIC_FACE);
    const bool classic = QFile::exists(classicFont) && QFontDatabase::addApplicationFont(classicFont) >= 0;
    // Without it and without any face fontconfig could stand in with, every
    // text would be an empty box: say why, once.
    if (!classic && QFontInfo(QFont()).family().isEmpty())
      std::fputs("quentro: no font to draw the windows' texts with: install the fonts-dejavu-extra package\n", stderr);
    // Asked before the style is set, which brings a palette of its own. The
    // desktop's palette is left to the application, for the desktop to
    // change while the program runs; each window takes it from there.
    desktopColours = QtColours::DesktopGivesPalette();
    QApplication::setStyle(new ClassicStyle);
    if (!desktopColours) QApplication::setPalette(QtColours::Classic());
  }

  std::unique_ptr<TNativeWindow> CreateFormWindow(TNativeWindowEvents& events) override {
    // Made with the first window, and again after a Shutdown: tests start
    // the program afresh on the QApplication they keep.
    if (!desktop_) desktop_ = std::make_unique<QtDesktopState>();
    return std::make_unique<QtWindow>(events, *desktop_);
  }

  std::unique_ptr<TNativeTimer> CreateTimer(std::function<void()> expired) override {
    return std::make_unique<QtTimer>(std::move(expired));
  }

  void SetHints(bool on, int pauseMilliseconds, int hidePauseMilliseconds) override {
    hintsOn = on;
    hintPause = pauseMilliseconds;
    hintHidePause = hidePauseMilliseconds;
  }

  void RunLoop() override {
    ListenForEndSignals();
    if (QtEndSignals::Requested()) EndSession();
    if (quitRequested_) {
      quitRequested_ = false;
      return;
    }
    inLoop_ = true;
    QtStartFailure::Done();
    QtSession::SetLooping(true);
    QApplication::exec();
    QtSession::SetLooping(false);
    inLoop_ = false;
  }

  void Quit() override {
    // exit(), not quit(): Qt 6's quit() first asks every window to close,
    // and the forms answer a close request themselves (hide, or terminate).
    if (inLoop_) QApplication::exit(0);
    else quitRequested_ = true;
  }

  void OnEndSession(std::function<void()> end, std::function<void()> endNow) override {
    // A Linux session ends with the session manager's word, SIGTERM or
    // SIGHUP, and waits for the process to end, so the polite path is the
    // one taken; only a display that is gone leaves no time for the loop.
    endSession_ = std::move(end);
    endNowOnLostDisplay = std::move(endNow);
    if (QtEndSignals::Requested() && endSession_) endSession_();
  }

  void ShowErrorBox(const std::string& caption, const std::string& text) override {
    QMessageBox box(QMessageBox::Critical, QString::fromStdString(caption), QString::fromStdString(text),
                    QMessageBox::Ok);
    box.setWindowModality(Qt::ApplicationModal);
    // The end of the session closes the box, and a box it ended before
    // never shows.
    ListenForEndSignals();
    if (QtEndSignals::Requested()) return;
    box.exec();
  }

  TRect PrimaryScreen() const override {
    const QRect r = QGuiApplication::primaryScreen()->geometry();
    return {r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
  }

  TRect WorkArea() const override {
    const QRect r = QGuiApplication::primaryScreen()->availableGeometry();
    return {r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
  }

  int PixelsPerInch() const override {
    return qRound(QGuiApplication::primaryScreen()->logicalDotsPerInchY());
  }

  // An X11 program is handed no show command: the normal showing applies.
  TShowCommand StartupShowCommand() const override { return TShowCommand::Normal; }

  std::string ProgramFileName() const override {
    return QFileInfo(QCoreApplication::applicationFilePath()).fileName().toStdString();
  }

  // Qt must be gone before main returns: destroyed among the static
  // objects at exit it crashes in its own clean-up routines.
  void Shutdown() override {
    QtSession::Uninstall();
    endSignalNotifier_.reset();
    endNowOnLostDisplay = nullptr;
    qInstallMessageHandler(qtMessages);
    desktop_.reset();
    ownApplication_.reset();
  }

private:
  // From the loop's start, or an error box's: by then the start has had
  // every descriptor it needed, and the one that wakes the loop takes none
  // from it. A request that came meanwhile was only marked.
  void ListenForEndSignals() {
    if (endSignalNotifier_) return;
    if (const int wake = QtEndSignals::WakeDescriptor(); wake >= 0) {
      endSignalNotifier_ = std::make_unique<QSocketNotifier>(wake, QSocketNotifier::Read);
      QObject::connect(endSignalNotifier_.get(), &QSocketNotifier::activated, [this] {
        QtEndSignals::Take();
        EndSession();
      });
    }
  }

  // Before the loop runs, the request waits for OnEndSession; an error box
  // that is showing is closed.
  void EndSession() {
    if (endSession_) endSession_();
    else QApplication::exit(0);
  }

  std::unique_ptr<QApplication> ownApplication_;
  std::unique_ptr<QtDesktopState> desktop_;
  std::unique_ptr<QSocketNotifier> endSignalNotifier_;
  std::function<void()> endSession_;
  bool inLoop_ = false;
  bool quitRequested_ = false;
};

}  // namespace

namespace QtBackend {
QImage ImageOf(const TPixmap& picture) {
  QImage image(picture.Width, picture.Height, QImage::Format_ARGB32);
  for (int y = 0; y < picture.Height; ++y)
    for (int x = 0; x < picture.Width; ++x) {
      const std::uint32_t pixel = picture.At(x, y);
      image.setPixel(x, y, pixel == TPixmap::Transparent ? qRgba(0, 0, 0, 0) : (pixel | 0xFF000000u));
    }
  return image;
}

bool HintsOn() { return hintsOn; }
bool DesktopColours() { return desktopColours; }
int HintHidePause() { return hintHidePause; }
QMargins KnownFrameMargins() { return frameMargins; }
void RememberFrameMargins(const QMargins& margins) { frameMargins = margins; }
}  // namespace QtBackend

TNativePlatform& BackendPlatform() {
  static QtPlatform platform;
  return platform;
}
