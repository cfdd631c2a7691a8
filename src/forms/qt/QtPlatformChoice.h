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
