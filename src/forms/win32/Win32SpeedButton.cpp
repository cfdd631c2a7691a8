/*
 * Runs the speed button: mouse tracking, the hint's tooltip and the painting. A press takes the
 * mouse capture, moves while captured switch the pressed look on and off, and the release reports
 * the click if the button still looks pressed. The pressed_ flag thus decides both how the button
 * is drawn and whether it clicks. The tooltip is made with the first hint that is not empty and
 * must be taken off the platform's list before it is destroyed.
 */
#include "Win32PaintedControls.h"

#include "Win32Backend.h"
#include "Win32Text.h"
#include "Win32Window.h"

#include <commctrl.h>

const wchar_t* Win32SpeedButton::SpeedButtonClass() {
  static const wchar_t* const name = RegisterPainted(L"QuentroSpeedButton");
  return name;
}

Win32SpeedButton::Win32SpeedButton(Win32Window& window, HWND parent, TNativeControlEvents& events)
    : Win32PaintedControl(window, events, SpeedButtonClass(), 0, 0, parent) {}

Win32SpeedButton::~Win32SpeedButton() {
  // The tooltip is owned by the application window, so it would not go away with the button or its
  // form.
  if (!tooltip_) return;
  Win32Backend::RemoveTooltip(tooltip_);
  DestroyWindow(tooltip_);
}

void Win32SpeedButton::SetPicture(const TPixmap& picture) {
  picture_ = picture;
  InvalidateRect(Handle(), nullptr, TRUE);
}

void Win32SpeedButton::SetHint(const std::string& hint) {
  hint_ = Win32Text::Wide(hint);
  // No tooltip is made for an empty hint, but one that exists stays and has its text replaced,
  // even by an empty one.
  if (!tooltip_ && hint_.empty()) return;
  // The tool is the button itself, in its parent's coordinates.
  TOOLINFOW tool{};
  // The size without the structure's last field, because older common controls refuse the full
  // size.
  tool.cbSize = TTTOOLINFOW_V2_SIZE;
  // The parent and uId together identify the tool, so an update must pass the same pair that it
  // was added with.
  tool.hwnd = GetParent(Handle());
  tool.uId = reinterpret_cast<UINT_PTR>(Handle());
  tool.lpszText = hint_.data();
  if (tooltip_) {
    SendMessageW(tooltip_, TTM_UPDATETIPTEXTW, 0, reinterpret_cast<LPARAM>(&tool));
    return;
  }
  // Owned by the application window, not the form: a form that owns a
  // popup cannot be made top-most under Wine (the popup is moved first and
  // the form is put behind it, out of the top-most band).
  tooltip_ = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX, 0,
                             0, 0, 0, Win32Backend::ApplicationWindow(), nullptr, Win32Backend::Instance(), nullptr);
  // TTF_IDISHWND says that uId is a window; TTF_SUBCLASS lets the tooltip watch that window's
  // mouse messages by itself, so nothing has to be relayed.
  tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
  SendMessageW(tooltip_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
  Win32Backend::AddTooltip(tooltip_);
}

void Win32SpeedButton::Press(bool pressed) {
  // Mouse moves come in a stream; repainting only on a change avoids needless drawing.
  if (pressed == pressed_) return;
  pressed_ = pressed;
  InvalidateRect(Handle(), nullptr, FALSE);
}

LRESULT Win32SpeedButton::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
      SetCapture(Handle());
      pressed_ = true;
      InvalidateRect(Handle(), nullptr, FALSE);
      return 0;
    case WM_MOUSEMOVE:
      if (GetCapture() == Handle()) {
        RECT r;
        GetClientRect(Handle(), &r);
        // Under capture the mouse can be left of or above the button. The casts keep the sign:
        // 0xFFFB is -5, not 65531.
        const POINT p{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
        Press(PtInRect(&r, p) != FALSE);
      }
      return 0;
    case WM_LBUTTONUP:
      if (GetCapture() != Handle()) break;
      {
        // Read this first: ReleaseCapture sends WM_CAPTURECHANGED before it returns, and that
        // clears pressed_.
        const bool click = pressed_;
        ReleaseCapture();
        if (click) events_.NativeClicked();
      }
      return 0;
    case WM_CAPTURECHANGED:
      // Also reached when another window takes the capture in mid-press; the button comes up and
      // no click follows.
      Press(false);
      return 0;
    default:
      break;
  }
  return Win32PaintedControl::HandleMessage(message, wParam, lParam);
}

void Win32SpeedButton::Paint(HDC dc, const RECT& client) const {
  RECT face = client;
  DrawFrameControl(dc, &face, DFC_BUTTON, DFCS_BUTTONPUSH | (pressed_ ? DFCS_PUSHED : 0));
  if (picture_.Width == 0) return;
  const int width = picture_.Width;
  const int height = picture_.Height;
  const int shift = pressed_ ? 1 : 0;
  // In a client area 25 wide, a picture 16 wide starts at (25 - 16) / 2 = 4, or at 5 while
  // pressed, so that it moves with the face.
  const int left = (client.right - width) / 2 + shift;
  const int top = (client.bottom - height) / 2 + shift;
  DrawPixmap(dc, picture_, {left, top, left + width, top + height});
}
