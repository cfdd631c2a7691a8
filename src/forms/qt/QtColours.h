#pragma once

#include <QPalette>

// The colours the windows are drawn in. The classic ones (light grey faces,
// black text, navy selection) where the desktop says nothing; where its
// platform theme gives a palette (qt6ct, a desktop's own Qt integration),
// the desktop's, read the way the Windows build reads the system colours:
// one face colour for the windows and their controls (the button face),
// captions in the button and window text colours, bevels in the light,
// dark and shadow colours, the time box in the base and text colours, the
// selection in the highlight colours. Whatever the desktop gives, a
// caption, the time, the selection and the default frame are never drawn
// in a colour lost against what is behind them.
namespace QtColours {

// Whether the desktop gives a palette of its own: Qt's own default is what
// the plain X11 themes hand out. Asked before the program sets a style.
bool DesktopGivesPalette();

QPalette Classic();

// The windows' palette from the desktop's.
QPalette FromDesktop(const QPalette& desktop);

}  // namespace QtColours
