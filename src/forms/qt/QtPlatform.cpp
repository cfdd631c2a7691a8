// The Qt 6 platform: the QApplication, its look (the classic Windows style
// and colours, the "MS Sans Serif" bitmap font when the system has it),
// tooltips, message boxes, the event loop and the end of the session.

#include "QtPlatform.h"

#include "QtAccessible.h"
#include "QtPlatformChoice.h"
#include "QtTimer.h"
#include "QtWindow.h"

#include <QAccessible>
#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QLoggingCategory>
#include <QMessageBox>
#include <QProxyStyle>
#include <QScreen>
#include <QSocketNotifier>
#include <QStyleFactory>

#include <csignal>
#include <cstdlib>
#include <string_view>
#include <sys/socket.h>
#include <unistd.h>

Q_LOGGING_CATEGORY(QuentroTimerLog, "quentro.timer", QtWarningMsg)

namespace {

bool hintsOn = false;
int hintPause = 500;
int hintHidePause = 2500;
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

QPalette ClassicPalette() {
  const QColor face(192, 192, 192), shadow(128, 128, 128), highlight(255, 255, 255);
  QPalette p(Qt::black, face, highlight, shadow, face, Qt::black, Qt::white);
  p.setColor(QPalette::Shadow, Qt::black);
  p.setColor(QPalette::Midlight, face);
  p.setColor(QPalette::Highlight, QColor(0, 0, 128));
  p.setColor(QPalette::HighlightedText, Qt::white);
  p.setColor(QPalette::ToolTipBase, QColor(255, 255, 225));
  p.setColor(QPalette::ToolTipText, Qt::black);
  p.setColor(QPalette::Disabled, QPalette::Text, shadow);
  p.setColor(QPalette::Disabled, QPalette::ButtonText, shadow);
  return p;
}

std::string_view Environment(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

int endSignalPipe[2] = {-1, -1};

void SignalToPipe(int) {
  const char byte = 1;
  [[maybe_unused]] const auto written = ::write(endSignalPipe[1], &byte, 1);
}

class QtPlatform final : public TNativePlatform {
public:
  QtPlatform() {
    if (!QCoreApplication::instance()) {
      // A running stopwatch wakes ten times a second to redraw a digit, so
      // each wake-up must be cheap. Through shared memory every redraw
      // brings a completion event back from the X server and wakes two
      // threads more; through the socket it is one small request. The
      // plain event loop does less per wake-up than GLib's. The user's own
      // settings of either still win.
      if (!qEnvironmentVariableIsSet("QT_XCB_NO_MITSHM")) qputenv("QT_XCB_NO_MITSHM", "1");
      if (!qEnvironmentVariableIsSet("QT_NO_GLIB")) qputenv("QT_NO_GLIB", "1");
      const std::string_view platform =
          ChooseQtPlatform(Environment("QT_QPA_PLATFORM"), Environment("WAYLAND_DISPLAY"), Environment("DISPLAY"),
                           Environment("XDG_SESSION_TYPE"));
      if (!platform.empty()) qputenv("QT_QPA_PLATFORM", QByteArray(platform.data(), platform.size()));
      // The program reads no command line: Qt gets only the program name.
      static int argc = 1;
      static char name[] = "quentro";
      static char* argv[] = {name, nullptr};
      ownApplication_ = std::make_unique<QApplication>(argc, argv);
    }
    QApplication::setQuitOnLastWindowClosed(false);
    QAccessible::installFactory(&QtAccessibleFactory);
    // Wine's fonts package carries the classic bitmap face under its real
    // name; fontconfig does not look in that folder, so register it here.
    const QString classicFont = "/usr/share/wine/fonts/ms_sans_serif.ttf";
    if (QFile::exists(classicFont)) QFontDatabase::addApplicationFont(classicFont);
    QApplication::setStyle(new ClassicStyle);
    QApplication::setPalette(ClassicPalette());
  }

  std::unique_ptr<TNativeWindow> CreateFormWindow(TNativeWindowEvents& events) override {
    return std::make_unique<QtWindow>(events);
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
    if (quitRequested_) {
      quitRequested_ = false;
      return;
    }
    inLoop_ = true;
    QApplication::exec();
    inLoop_ = false;
  }

  void Quit() override {
    // exit(), not quit(): Qt 6's quit() first asks every window to close,
    // and the forms answer a close request themselves (hide, or terminate).
    if (inLoop_) QApplication::exit(0);
    else quitRequested_ = true;
  }

  void OnEndSession(std::function<void()> end, std::function<void()>) override {
    // A Linux session ends with SIGTERM and waits for the process to end,
    // so the polite path is always the one taken.
    endSession_ = std::move(end);
    if (endSignalNotifier_) return;
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, endSignalPipe) != 0) return;
    endSignalNotifier_ = std::make_unique<QSocketNotifier>(endSignalPipe[0], QSocketNotifier::Read);
    QObject::connect(endSignalNotifier_.get(), &QSocketNotifier::activated, [this] {
      char byte;
      [[maybe_unused]] const auto read = ::read(endSignalPipe[0], &byte, 1);
      if (endSession_) endSession_();
    });
    struct sigaction action = {};
    action.sa_handler = SignalToPipe;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGHUP, &action, nullptr);
  }

  void ShowErrorBox(const std::string& caption, const std::string& text) override {
    QMessageBox box(QMessageBox::Critical, QString::fromLatin1(caption), QString::fromLatin1(text),
                    QMessageBox::Ok);
    box.setWindowModality(Qt::ApplicationModal);
    box.exec();
  }

  TSize ScreenSize() const override {
    const QRect r = QGuiApplication::primaryScreen()->geometry();
    return {r.width(), r.height()};
  }

  int PixelsPerInch() const override {
    return qRound(QGuiApplication::primaryScreen()->logicalDotsPerInchY());
  }

  // An X11 program is handed no show command: the normal showing applies.
  int StartupShowCommand() const override { return 1; }

  std::string ProgramFileName() const override {
    return QFileInfo(QCoreApplication::applicationFilePath()).fileName().toStdString();
  }

  // Qt must be gone before main returns: destroyed among the static
  // objects at exit it crashes in its own clean-up routines.
  void Shutdown() override {
    endSignalNotifier_.reset();
    ownApplication_.reset();
  }

private:
  std::unique_ptr<QApplication> ownApplication_;
  std::unique_ptr<QSocketNotifier> endSignalNotifier_;
  std::function<void()> endSession_;
  bool inLoop_ = false;
  bool quitRequested_ = false;
};

}  // namespace

namespace QtBackend {
bool HintsOn() { return hintsOn; }
int HintHidePause() { return hintHidePause; }
QMargins KnownFrameMargins() { return frameMargins; }
void RememberFrameMargins(const QMargins& margins) { frameMargins = margins; }
}  // namespace QtBackend

TNativePlatform& NativePlatform() {
  static QtPlatform platform;
  return platform;
}
