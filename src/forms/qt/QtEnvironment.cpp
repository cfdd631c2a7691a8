#include "QtEnvironment.h"

#include "QtPlatformChoice.h"
#include "QtStartFailure.h"
#include "QtX11.h"

#include <QByteArray>
#include <QtGlobal>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <sys/stat.h>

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

// Qt aborts when it cannot reach the display; a user is better served by a
// line that says which one (or that no descriptor was left to reach it
// with), and the exit code of a failed start.
void RequireTheDisplay() {
  const std::string_view platform = Environment("QT_QPA_PLATFORM");
  if (!platform.empty() && platform != "xcb") return;
  const std::string display(Environment("DISPLAY"));
  errno = 0;
  if (QtX11::CanOpenDisplay(display)) return;
  QtStartFailure::FailIfOutOfDescriptors(errno);
  if (display.empty()) std::fputs("quentro: cannot open a display: DISPLAY is not set\n", stderr);
  else std::fprintf(stderr, "quentro: cannot open display \"%s\"\n", display.c_str());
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
