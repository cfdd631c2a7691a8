#pragma once

#include <string_view>

// Which Qt platform the program asks for, from the environment it starts
// in. The AlwaysOnTop setting needs a window that can keep itself above
// others, which X11 allows and Wayland compositors do not: so in a Wayland
// session with an X server at hand (XWayland) the program runs through X;
// with no X server it runs natively and the setting has no effect. A
// platform the user chose (QT_QPA_PLATFORM) always stands.
//
// Returns the platform name, or an empty view to leave the choice to Qt.
std::string_view ChooseQtPlatform(std::string_view requested, std::string_view waylandDisplay,
                                  std::string_view x11Display, std::string_view sessionType);

// Whether Qt will take the desktop's look from GTK (its "gtk3" platform
// theme): asked for by name (QT_QPA_PLATFORMTHEME), or, with none asked
// for, on the desktops Qt counts as GTK's (XDG_CURRENT_DESKTOP). That theme
// hears a change of the desktop's settings through GTK, whose events only
// GLib's event loop delivers.
bool QtThemeComesFromGtk(std::string_view requestedTheme, std::string_view currentDesktop);
