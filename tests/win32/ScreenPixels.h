#pragma once

// The program's windows as the screen shows them, for tests that read
// pixels under Wine: a part of the screen, kept as a picture for people,
// and the windows and controls found as a screen reader finds them.

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

// A part of the screen as it shows, 0x00RRGGBB per pixel, rows from the top.
struct ScreenPart {
  RECT rect{};
  std::vector<std::uint32_t> pixels;

  int Width() const { return rect.right - rect.left; }
  int Height() const { return rect.bottom - rect.top; }
  // At screen coordinates.
  std::uint32_t At(int x, int y) const {
    return pixels[static_cast<std::size_t>(y - rect.top) * static_cast<std::size_t>(Width()) +
                  static_cast<std::size_t>(x - rect.left)];
  }
};

ScreenPart ReadScreen(const RECT& rect);
void SaveBitmap(const ScreenPart& part, const std::string& file);
RECT ScreenRect(HWND hwnd);
// The window's pixels once its drawing has settled: drawn anew, then the
// same picture for 0.3 s.
ScreenPart ReadSettled(HWND window);
HWND FormWindow(const char* title);
// A control of the window, found by its class and text as a screen reader
// would find it; any text where text is null.
HWND ControlOf(HWND window, const char* className, const char* text);
// A system colour as the screen shows it, 0x00RRGGBB.
std::uint32_t SystemColour(int index);
