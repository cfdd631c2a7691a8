/*
 * Picks a platform name from the four arguments alone.
 */
#include "QtPlatformChoice.h"

std::string_view ChooseQtPlatform(std::string_view requested, std::string_view waylandDisplay,
                                  std::string_view x11Display, std::string_view sessionType) {
  if (!requested.empty()) return {};
  const bool wayland = !waylandDisplay.empty() || sessionType == "wayland";
  if (!wayland) return {};
  // Both names are string literals, so the returned view stays valid.
  return x11Display.empty() ? "wayland" : "xcb";
}
