/*
 * Copies rectangles of the live screen into memory as 0x00RRGGBB pixels, so tests can compare what
 * is really shown. ReadSettled repaints a window and calls ReadScreen on its ScreenRect until the
 * picture holds still; SaveBitmap writes such a picture to disk. FormWindow and ControlOf supply
 * the handles whose rectangles are read, and SystemColour gives colours in the same layout, so
 * they compare directly with pixels.
 */
#include "ScreenPixels.h"

#include "TestDriver.h"
#include "WindowSearch.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <utility>

using TestDriver::WaitUntil;

ScreenPart ReadScreen(const RECT& rect) {
  ScreenPart part{rect, {}};
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = part.Width();
  // A negative height stores the top row first, the order ScreenPart::At indexes by. At 32 bits a
  // pixel, rows have no padding, so the block can be copied in one go below.
  info.bmiHeader.biHeight = -part.Height();
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  const HDC screen = GetDC(nullptr);
  const HDC memory = CreateCompatibleDC(screen);
  void* bits = nullptr;
  const HBITMAP bitmap = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  const HGDIOBJ old = SelectObject(memory, bitmap);
  BitBlt(memory, 0, 0, part.Width(), part.Height(), screen, rect.left, rect.top, SRCCOPY);
  // GDI may batch the blit; it must be finished before the bits are read directly.
  GdiFlush();
  const auto* first = static_cast<const std::uint32_t*>(bits);
  part.pixels.assign(first, first + static_cast<std::size_t>(part.Width()) * static_cast<std::size_t>(part.Height()));
  // BI_RGB leaves the top byte undefined, and a stray value there would break comparisons with
  // 0x00RRGGBB colours.
  for (std::uint32_t& pixel : part.pixels) pixel &= 0xFFFFFF;
  SelectObject(memory, old);
  DeleteObject(bitmap);
  DeleteDC(memory);
  ReleaseDC(nullptr, screen);
  return part;
}

void SaveBitmap(const ScreenPart& part, const std::string& file) {
  BITMAPINFOHEADER header{};
  header.biSize = sizeof header;
  header.biWidth = part.Width();
  header.biHeight = -part.Height();
  header.biPlanes = 1;
  header.biBitCount = 32;
  header.biCompression = BI_RGB;
  const DWORD bytes = static_cast<DWORD>(part.pixels.size() * sizeof(std::uint32_t));
  BITMAPFILEHEADER fileHeader{};
  fileHeader.bfType = 0x4D42;  // "BM"
  fileHeader.bfOffBits = sizeof fileHeader + sizeof header;
  // The headers take 14 + 40 = 54 bytes, so a 10 x 10 part gives 54 + 400 = 454.
  fileHeader.bfSize = fileHeader.bfOffBits + bytes;
  if (FILE* out = std::fopen(file.c_str(), "wb")) {
    std::fwrite(&fileHeader, sizeof fileHeader, 1, out);
    std::fwrite(&header, sizeof header, 1, out);
    std::fwrite(part.pixels.data(), 1, bytes, out);
    std::fclose(out);
  }
}

RECT ScreenRect(HWND hwnd) {
  RECT rect{};
  GetWindowRect(hwnd, &rect);
  return rect;
}

// The window's pixels once its drawing has settled: the same picture for
// 0.3 s, the rule the desktop suites keep for a window shown still.
ScreenPart ReadSettled(HWND window) {
  RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW | RDW_FRAME);
  using Clock = std::chrono::steady_clock;
  constexpr auto still = std::chrono::milliseconds(300);
  ScreenPart held;
  Clock::time_point since{};
  ScreenPart now;
  const bool settled = WaitUntil([&] {
    now = ReadScreen(ScreenRect(window));
    // The first reading and every changed one restart the 300 ms.
    if (held.pixels.empty() || now.pixels != held.pixels) {
      held = now;
      since = Clock::now();
      return false;
    }
    return Clock::now() - since >= still;
  });
  EXPECT_TRUE(settled) << "the window's pixels kept changing";
  return now;
}

HWND FormWindow(const char* title) { return FindWindowA("QuentroForm", title); }

// A control of the window, found by its class and text as a screen reader
// would find it.
HWND ControlOf(HWND window, const char* className, const char* text) {
  const auto children = [window](WNDENUMPROC each, LPARAM data) { EnumChildWindows(window, each, data); };
  for (HWND control : EnumeratedWindows(children)) {
    if (IsWindowOf(control, className, text)) return control;
  }
  return nullptr;
}

// A system colour as the screen shows it, 0x00RRGGBB.
std::uint32_t SystemColour(int index) {
  const COLORREF colour = GetSysColor(index);
  // COLORREF keeps red in its low byte: RGB(0, 0, 128) is 0x800000 and becomes 0x000080 here.
  return static_cast<std::uint32_t>(GetRValue(colour)) << 16 | static_cast<std::uint32_t>(GetGValue(colour)) << 8 |
         GetBValue(colour);
}

