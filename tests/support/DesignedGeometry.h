#pragma once

// The designed geometry and captions, read from the program's own window
// descriptions: what a test compares the windows with, so that no place,
// size or caption is typed twice. Pixels at 96 dpi, before any scaling. Reads; knows no toolkit and
// no window.

#include <string>

struct TDesignedBox {
  int Left = 0;
  int Top = 0;
  int Width = 0;
  int Height = 0;
};

// Left, Top, ClientWidth and ClientHeight of a window.
TDesignedBox DesignedWindow(const std::string& form);
// Left, Top, Width and Height of a control within its parent's client area.
TDesignedBox DesignedControl(const std::string& form, const std::string& control);
// The caption of a window, or of one of its controls.
std::string DesignedCaption(const std::string& form, const std::string& control = "");
