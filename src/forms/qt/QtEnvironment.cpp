#include "QtEnvironment.h"

#include "QtPlatformChoice.h"
#include "QtStartFailure.h"
#include "QtX11.h"

#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::string_view Environment(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

// Qt's accessibility bridge asks for the session bus, and where there is
// none libdbus would launch one, leaving a daemon and a file behind. With no
// bus to use, the program goes without, quietly.
void GoWithoutAnAbsentSessionBus() {
  if (!Environment("DBUS_SESSION_BUS_ADDRESS").empty()) return;
  const std::string_view runtime = Environment("XDG_RUNTIME_DIR");
  struct stat bus = {};
  if (!runtime.empty() && ::stat((std::string(runtime) + "/bus").c_str(), &bus) == 0 && S_ISSOCK(bus.st_mode)) return;
  qputenv("DBUS_SESSION_BUS_ADDRESS", "disabled:");
}

struct DisplayAttempt {
  bool opened = false;
  // Whether the attempt wanted a descriptor it could not have.
  bool outOfDescriptors = false;
  // What the server said when it refused.
  std::string refusal;
};

// libxcb writes the server's refusal (an authorization it lacks, say) to
// stderr itself, with write(2), past any buffer; it is caught instead, so
// that a failed start still says one line.
DisplayAttempt TryTheDisplay(const std::string& display) {
  DisplayAttempt attempt;
  const int saved = ::dup(STDERR_FILENO);
  if (saved < 0) {
    attempt.outOfDescriptors = QtStartFailure::OutOfDescriptors(errno);
    attempt.opened = !attempt.outOfDescriptors && QtX11::CanOpenDisplay(display);
    return attempt;
  }
  const int caught = ::memfd_create("refusal", MFD_CLOEXEC);
  if (caught < 0) {
    attempt.outOfDescriptors = QtStartFailure::OutOfDescriptors(errno);
    ::close(saved);
    return attempt;
  }
  ::dup2(caught, STDERR_FILENO);
  ::close(caught);
  errno = 0;
  attempt.opened = QtX11::CanOpenDisplay(display);
  // The connection holds its socket while it reads the authority file, and
  // goes without the file where no descriptor is left for it, to be refused
  // for want of the authorization: told apart, as things were at the try.
  if (!attempt.opened) attempt.outOfDescriptors = QtStartFailure::OutOfDescriptors(errno, 2);
  char said[512];
  const ssize_t length = ::pread(STDERR_FILENO, said, sizeof said, 0);
  ::dup2(saved, STDERR_FILENO);
  ::close(saved);
  attempt.refusal = QString::fromLocal8Bit(said, length > 0 ? static_cast<int>(length) : 0).simplified().toStdString();
  return attempt;
}

// Qt aborts when it cannot reach the display; a user is better served by a
// line that says which one and why (or that no descriptor was left to reach
// it with), and the exit code of a failed start.
void RequireTheDisplay() {
  const std::string_view platform = Environment("QT_QPA_PLATFORM");
  if (!platform.empty() && platform != "xcb") return;
  const std::string display(Environment("DISPLAY"));
  const DisplayAttempt attempt = TryTheDisplay(display);
  if (attempt.opened) return;
  if (attempt.outOfDescriptors) QtStartFailure::FailForWantOfDescriptors();
  if (display.empty()) std::fputs("quentro: cannot open a display: DISPLAY is not set\n", stderr);
  else if (attempt.refusal.empty()) std::fprintf(stderr, "quentro: cannot open display \"%s\"\n", display.c_str());
  else std::fprintf(stderr, "quentro: cannot open display \"%s\": %s\n", display.c_str(), attempt.refusal.c_str());
  std::exit(1);
}

}  // namespace

void PrepareQtEnvironment() {
  // A running stopwatch wakes ten times a second to redraw a digit, so each
  // wake-up must be cheap. Through shared memory every redraw brings a
  // completion event back from the X server and wakes two threads more;
  // through the socket it is one small request. The plain event loop does
  // less per wake-up than GLib's, except where Qt's GTK theme needs it to
  // hear the desktop's colours change. The user's own settings of either
  // still win.
  if (!qEnvironmentVariableIsSet("QT_XCB_NO_MITSHM")) qputenv("QT_XCB_NO_MITSHM", "1");
  if (!qEnvironmentVariableIsSet("QT_NO_GLIB") &&
      !QtThemeComesFromGtk(Environment("QT_QPA_PLATFORMTHEME"), Environment("XDG_CURRENT_DESKTOP")))
    qputenv("QT_NO_GLIB", "1");
  const std::string_view platform = ChooseQtPlatform(Environment("QT_QPA_PLATFORM"), Environment("WAYLAND_DISPLAY"),
                                                     Environment("DISPLAY"), Environment("XDG_SESSION_TYPE"));
  if (!platform.empty()) qputenv("QT_QPA_PLATFORM", QByteArray(platform.data(), static_cast<int>(platform.size())));
  RequireTheDisplay();
  GoWithoutAnAbsentSessionBus();
  QtStartFailure::Watch();
}
