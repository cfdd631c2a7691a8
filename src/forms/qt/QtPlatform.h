#pragma once

#include "Native.h"

#include <QImage>
#include <QMargins>

// Shared state of the Qt backend, for its windows and controls.
namespace QtBackend {

// A picture read by the layer, as Qt draws it: Transparent pixels clear.
QImage ImageOf(const TPixmap& picture);

// Whether the windows take the desktop's colours (QtColours::FromDesktop
// of the application's palette) rather than the classic ones.
bool DesktopColours();

// Whether tooltips show, and their timing.
bool HintsOn();
int HintHidePause();

// The frame the window manager last put around one of our windows; an
// estimate for the outer size of a window not shown yet.
QMargins KnownFrameMargins();
void RememberFrameMargins(const QMargins& margins);

}  // namespace QtBackend
