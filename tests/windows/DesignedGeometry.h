#pragma once

// The designed geometry, read from the program's own window descriptions:
// what a test compares the windows with, so that no place or size is typed
// twice. Pixels at 96 dpi, before any scaling.

#include <QRect>

#include <string>

// Left, Top, ClientWidth and ClientHeight of a window.
QRect DesignedWindow(const std::string& form);
// Left, Top, Width and Height of a control within its parent's client area.
QRect DesignedControl(const std::string& form, const std::string& control);
