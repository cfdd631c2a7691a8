/*
 * Gives the self-drawn controls their window classes, their shared message handling and their
 * drawing. The base constructor makes the window, and from then on WM_PAINT reaches the base
 * HandleMessage, which passes the client rectangle to the derived Paint. Background erasing is
 * suppressed, so each Paint here fills the whole rectangle with the button face before it draws
 * anything else. Setters only store state and invalidate; the new look appears with the next
 * WM_PAINT.
 */
#include "Win32PaintedControls.h"

#include <vector>

namespace {

// FillRect leaves out the right and bottom edges, so a width or height of 1 gives a line exactly
// one pixel thick. The brush belongs to the system and must not be deleted.
void Line(HDC dc, int left, int top, int width, int height, int colour) {
  const RECT r{left, top, left + width, top + height};
  FillRect(dc, &r, GetSysColorBrush(colour));
}

}  // namespace

// The static registers the class on the first call only; a second registration under the same name
// would fail and make Register throw.
const wchar_t* Win32Panel::PanelClass() {
  static const wchar_t* const name = RegisterPainted(L"QuentroPanel");
  return name;
}

const wchar_t* Win32Image::ImageClass() {
  static const wchar_t* const name = RegisterPainted(L"QuentroImage");
  return name;
}

Win32PaintedControl::Win32PaintedControl(Win32Window& window, TNativeControlEvents& events,
                                         const wchar_t* windowClass, DWORD style, DWORD exStyle, HWND parent)
    : Win32Control(window, events) {
  // Messages sent during creation reach this class's HandleMessage, not a derived override,
  // because the derived part does not exist yet. Paint is still pure here, so nothing in this
  // constructor may force a WM_PAINT.
  Create(windowClass, exStyle, WS_CHILD | WS_VISIBLE | style, parent);
  TakeWindowFont();
}

const wchar_t* Win32PaintedControl::RegisterPainted(const wchar_t* name) {
  // Any change of size invalidates the whole window; otherwise an old bevel would stay behind
  // where the right or bottom edge used to be.
  return Register(name, CS_HREDRAW | CS_VREDRAW, LoadCursor(nullptr, IDC_ARROW));
}

LRESULT Win32PaintedControl::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_PAINT: {
      PAINTSTRUCT ps;
      const HDC dc = BeginPaint(Handle(), &ps);
      RECT client;
      GetClientRect(Handle(), &client);
      Paint(dc, client);
      EndPaint(Handle(), &ps);
      return 0;
    }
    case WM_ERASEBKGND:
      return 1;  // WM_PAINT covers every pixel
    default:
      return DefaultMessage(message, wParam, lParam);
  }
}

void Win32PaintedControl::DrawPixmap(HDC dc, const TPixmap& picture, RECT dest) {
  const int sourceWidth = picture.Width;
  if (sourceWidth == 0) return;
  const std::uint32_t face = GetSysColor(COLOR_BTNFACE);
  // GetSysColor returns 0x00BBGGRR but the bitmap wants 0x00RRGGBB, so red and blue swap:
  // 0x00C8D0D4 becomes 0x00D4D0C8.
  const std::uint32_t faceRgb = ((face & 0xFF) << 16) | (face & 0xFF00) | ((face >> 16) & 0xFF);
  std::vector<std::uint32_t> pixels;
  pixels.reserve(static_cast<std::size_t>(sourceWidth) * static_cast<std::size_t>(picture.Height));
  for (int y = 0; y < picture.Height; ++y)
    for (int x = 0; x < sourceWidth; ++x) {
      const std::uint32_t pixel = picture.At(x, y);
      pixels.push_back(pixel == TPixmap::Transparent ? faceRgb : pixel);
    }
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = sourceWidth;
  info.bmiHeader.biHeight = -picture.Height;  // rows from the top
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  SetStretchBltMode(dc, COLORONCOLOR);
  StretchDIBits(dc, dest.left, dest.top, dest.right - dest.left, dest.bottom - dest.top, 0, 0, sourceWidth,
                picture.Height, pixels.data(), &info, DIB_RGB_COLORS, SRCCOPY);
}

Win32Panel::Win32Panel(Win32Window& window, HWND parent, TNativeControlEvents& events)
    : Win32PaintedControl(window, events, PanelClass(), WS_CLIPCHILDREN, WS_EX_CONTROLPARENT, parent) {}

LRESULT Win32Panel::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  LRESULT result = 0;
  // Children send their clicks and colour requests to their parent window, so the panel has to
  // offer each message to ParentMessage before the painting code sees it.
  if (ParentMessage(message, wParam, lParam, result)) return result;
  return Win32PaintedControl::HandleMessage(message, wParam, lParam);
}

void Win32Panel::Paint(HDC dc, const RECT& client) const {
  const int w = client.right, h = client.bottom;
  FillRect(dc, &client, GetSysColorBrush(COLOR_BTNFACE));
  // Outer bevel lowered: shadow at top and left, highlight at bottom and
  // right. Inner bevel raised: the reverse, one pixel further in.
  Line(dc, 0, 0, w, 1, COLOR_BTNSHADOW);
  Line(dc, 0, 0, 1, h, COLOR_BTNSHADOW);
  // Drawn after the shadow lines, so the corners they share, bottom left and top right, end up in
  // the highlight colour.
  Line(dc, 0, h - 1, w, 1, COLOR_BTNHIGHLIGHT);
  Line(dc, w - 1, 0, 1, h, COLOR_BTNHIGHLIGHT);
  Line(dc, 1, 1, w - 2, 1, COLOR_BTNHIGHLIGHT);
  Line(dc, 1, 1, 1, h - 2, COLOR_BTNHIGHLIGHT);
  Line(dc, 1, h - 2, w - 2, 1, COLOR_BTNSHADOW);
  Line(dc, w - 2, 1, 1, h - 2, COLOR_BTNSHADOW);
}

Win32Image::Win32Image(Win32Window& window, HWND parent, TNativeControlEvents& events)
    : Win32PaintedControl(window, events, ImageClass(), 0, 0, parent) {}

void Win32Image::SetPicture(const TPixmap& picture) {
  picture_ = picture;
  InvalidateRect(Handle(), nullptr, TRUE);
}

void Win32Image::SetStretch(bool on) {
  stretch_ = on;
  InvalidateRect(Handle(), nullptr, TRUE);
}

void Win32Image::Paint(HDC dc, const RECT& client) const {
  FillRect(dc, &client, GetSysColorBrush(COLOR_BTNFACE));
  // Stretching fills the box without keeping proportions; otherwise the picture sits at the top
  // left and the window clips what does not fit.
  const RECT dest = stretch_ ? client : RECT{0, 0, picture_.Width, picture_.Height};
  DrawPixmap(dc, picture_, dest);
}
