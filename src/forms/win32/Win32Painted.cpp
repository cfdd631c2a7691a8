// The controls that Windows has no class for, drawn the classic way: the
// speed button (a push-button face with a picture, pressed with the mouse
// only, never focused), the bevelled panel and the picture box.

#include "Win32Backend.h"
#include "Win32Control.h"
#include "Win32Window.h"

#include <vector>

namespace {

// The height of the text "0" that every form was designed with: a window
// whose text is taller was scaled by its text height over this one.
constexpr int designedTextHeight = 13;

// Draws a picture into dest, its transparent pixels as the button face.
void DrawPixmap(HDC dc, const TPixmap& picture, RECT dest) {
  const int sourceWidth = picture.Width;
  if (sourceWidth == 0) return;
  const std::uint32_t face = GetSysColor(COLOR_BTNFACE);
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
  // Each picture pixel becomes a whole block of screen pixels.
  SetStretchBltMode(dc, COLORONCOLOR);
  StretchDIBits(dc, dest.left, dest.top, dest.right - dest.left, dest.bottom - dest.top, 0, 0, sourceWidth,
                picture.Height, pixels.data(), &info, DIB_RGB_COLORS, SRCCOPY);
}

void Line(HDC dc, int left, int top, int width, int height, int colour) {
  const RECT r{left, top, left + width, top + height};
  FillRect(dc, &r, GetSysColorBrush(colour));
}

}  // namespace

LRESULT CALLBACK Win32Control::Painted(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  Win32Control* control = FromHandle(hwnd);
  if (!control) return DefWindowProcA(hwnd, message, wParam, lParam);
  return control->HandlePainted(message, wParam, lParam);
}

LRESULT Win32Control::HandlePainted(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_PAINT: {
      PAINTSTRUCT ps;
      const HDC dc = BeginPaint(hwnd_, &ps);
      Paint(dc);
      EndPaint(hwnd_, &ps);
      return 0;
    }
    case WM_ERASEBKGND:
      return 1;  // WM_PAINT covers every pixel
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
      if (kind_ != TControlKind::SpeedButton) break;
      SetCapture(hwnd_);
      pressed_ = true;
      InvalidateRect(hwnd_, nullptr, FALSE);
      return 0;
    case WM_MOUSEMOVE:
      if (kind_ == TControlKind::SpeedButton && GetCapture() == hwnd_) {
        RECT r;
        GetClientRect(hwnd_, &r);
        const POINT p{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
        const bool inside = PtInRect(&r, p) != FALSE;
        if (inside != pressed_) {
          pressed_ = inside;
          InvalidateRect(hwnd_, nullptr, FALSE);
        }
      }
      return 0;
    case WM_LBUTTONUP:
      if (kind_ != TControlKind::SpeedButton || GetCapture() != hwnd_) break;
      {
        // The click fires on release, and only over the button.
        const bool click = pressed_;
        ReleaseCapture();
        if (click) events_.NativeClicked();
      }
      return 0;
    case WM_CAPTURECHANGED:
      if (pressed_) {
        pressed_ = false;
        InvalidateRect(hwnd_, nullptr, FALSE);
      }
      return 0;
    // The panel is the parent of the About box's picture and labels.
    case WM_COMMAND:
      if (Command(wParam, lParam)) return 0;
      break;
    case WM_CTLCOLORSTATIC:
      return reinterpret_cast<LRESULT>(Colours(reinterpret_cast<HDC>(wParam), reinterpret_cast<HWND>(lParam)));
    default:
      break;
  }
  return DefWindowProcA(hwnd_, message, wParam, lParam);
}

void Win32Control::Paint(HDC dc) const {
  RECT client;
  GetClientRect(hwnd_, &client);
  switch (kind_) {
    case TControlKind::SpeedButton: PaintSpeedButton(dc, client); break;
    case TControlKind::Panel: PaintPanel(dc, client); break;
    default: PaintImage(dc, client); break;
  }
}

void Win32Control::PaintSpeedButton(HDC dc, const RECT& client) const {
  RECT face = client;
  DrawFrameControl(dc, &face, DFC_BUTTON, DFCS_BUTTONPUSH | (pressed_ ? DFCS_PUSHED : 0));
  if (picture_.Width == 0) return;
  // The button grew with the window's text; the picture grows with it, the
  // same in both directions, so that its pixels stay square.
  const int textHeight = window_.TextHeight();
  const int width = MulDiv(picture_.Width, textHeight, designedTextHeight);
  const int height = MulDiv(picture_.Height, textHeight, designedTextHeight);
  const int shift = pressed_ ? 1 : 0;
  const int left = (client.right - width) / 2 + shift;
  const int top = (client.bottom - height) / 2 + shift;
  DrawPixmap(dc, picture_, {left, top, left + width, top + height});
}

void Win32Control::PaintPanel(HDC dc, const RECT& client) const {
  const int w = client.right, h = client.bottom;
  FillRect(dc, &client, GetSysColorBrush(COLOR_BTNFACE));
  // Outer bevel lowered: shadow at top and left, highlight at bottom and
  // right. Inner bevel raised: the reverse, one pixel further in.
  Line(dc, 0, 0, w, 1, COLOR_BTNSHADOW);
  Line(dc, 0, 0, 1, h, COLOR_BTNSHADOW);
  Line(dc, 0, h - 1, w, 1, COLOR_BTNHIGHLIGHT);
  Line(dc, w - 1, 0, 1, h, COLOR_BTNHIGHLIGHT);
  Line(dc, 1, 1, w - 2, 1, COLOR_BTNHIGHLIGHT);
  Line(dc, 1, 1, 1, h - 2, COLOR_BTNHIGHLIGHT);
  Line(dc, 1, h - 2, w - 2, 1, COLOR_BTNSHADOW);
  Line(dc, w - 2, 1, 1, h - 2, COLOR_BTNSHADOW);
}

void Win32Control::PaintImage(HDC dc, const RECT& client) const {
  FillRect(dc, &client, GetSysColorBrush(COLOR_BTNFACE));
  const RECT dest = stretch_ ? client : RECT{0, 0, picture_.Width, picture_.Height};
  DrawPixmap(dc, picture_, dest);
}
