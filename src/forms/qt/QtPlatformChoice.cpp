#include "QtPlatformChoice.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <string>

std::string_view ChooseQtPlatform(std::string_view requested, std::string_view waylandDisplay,
                                  std::string_view x11Display, std::string_view sessionType) {
  if (!requested.empty()) return {};
  const bool wayland = !waylandDisplay.empty() || sessionType == "wayland";
  if (!wayland) return {};
  // Both names are string literals, so the returned view stays valid.
  return x11Display.empty() ? "wayland" : "xcb";
}

namespace {

// The first of a colon-separated list, as Qt and the desktops write them.
std::string_view First(std::string_view list) { return list.substr(0, list.find(':')); }

}  // namespace

bool QtThemeComesFromGtk(std::string_view requestedTheme, std::string_view currentDesktop) {
  if (!requestedTheme.empty()) return First(requestedTheme) == "gtk3";
  // The desktops for which Qt 6 tries its GTK theme first, in capitals as
  // Qt compares them.
  static constexpr std::array<std::string_view, 7> gtkDesktops = {"GNOME", "X-CINNAMON", "PANTHEON", "UNITY",
                                                                    "MATE",  "XFCE",       "LXDE"};
  std::string desktops(currentDesktop);
  std::transform(desktops.begin(), desktops.end(), desktops.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  for (std::string_view rest = desktops; !rest.empty();) {
    const std::string_view name = First(rest);
    if (std::find(gtkDesktops.begin(), gtkDesktops.end(), name) != gtkDesktops.end()) return true;
    rest.remove_prefix(std::min(rest.size(), name.size() + 1));
  }
  return false;
}
