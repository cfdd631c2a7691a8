/*
 * Creates the child controls of a form and does the work they share: font, bounds, text, focus and
 * size. Windows sends a control's clicks and colour requests to its parent, so ParentMessage finds
 * the control from the handle in the message and answers through it. Focus goes through the owning
 * window, which is asked both to set it and to say who has it.
 */
#include "Win32Control.h"

#include "Win32PaintedControls.h"
#include "Win32SystemControls.h"
#include "Win32Text.h"
#include "Win32Window.h"

std::unique_ptr<Win32Control> Win32Control::ForKind(TControlKind kind, Win32Window& window, HWND parent,
                                                    TNativeControlEvents& events) {
  switch (kind) {
    case TControlKind::Edit: return std::make_unique<Win32Edit>(window, parent, events);
    case TControlKind::Button: return std::make_unique<Win32Button>(window, parent, events);
    case TControlKind::SpeedButton: return std::make_unique<Win32SpeedButton>(window, parent, events);
    case TControlKind::CheckBox: return std::make_unique<Win32CheckBox>(window, parent, events);
    case TControlKind::Panel: return std::make_unique<Win32Panel>(window, parent, events);
    case TControlKind::Image: return std::make_unique<Win32Image>(window, parent, events);
    case TControlKind::Label: return std::make_unique<Win32Label>(window, parent, events);
  }
  return nullptr;
}

// The result is set only when this returns true; on false the caller still has the message to
// handle.
bool Win32Control::ParentMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
  // Both carry the control's window in lParam.
  switch (message) {
    case WM_COMMAND: {
      const Win32Control* control = FromHandle(reinterpret_cast<HWND>(lParam));
      // BN_CLICKED is 0, which is also the high word of a menu command, so the code alone does not
      // prove a click: a control must be found too.
      if (HIWORD(wParam) != BN_CLICKED || !control) return false;
      control->events_.NativeClicked();
      result = 0;
      return true;
    }
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORBTN: {
      const Win32Control* control = FromHandle(reinterpret_cast<HWND>(lParam));
      const auto dc = reinterpret_cast<HDC>(wParam);
      const int face = control ? control->FaceColour() : COLOR_BTNFACE;
      SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
      // The text background matches the brush returned below, or the letters would stand in boxes
      // of another colour. The brush belongs to the system and must not be deleted.
      SetBkColor(dc, GetSysColor(face));
      result = reinterpret_cast<LRESULT>(GetSysColorBrush(face));
      return true;
    }
    default:
      return false;
  }
}

void Win32Control::TakeWindowFont() {
  if (window_.Font()) SendMessageW(Handle(), WM_SETFONT, reinterpret_cast<WPARAM>(window_.Font()), FALSE);
}

void Win32Control::SetBounds(int left, int top, int width, int height) {
  MoveWindow(Handle(), left, top, width, height, TRUE);
}

void Win32Control::SetText(const std::string& text) { SetWindowTextW(Handle(), Win32Text::Wide(text).c_str()); }

std::string Win32Control::Text() const {
  // One more than the length, for the terminating null: "abc" takes 4 places, 3 are reported
  // copied, and the resize drops the null.
  std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(Handle())) + 1, L'\0');
  text.resize(static_cast<std::size_t>(GetWindowTextW(Handle(), text.data(), static_cast<int>(text.size()))));
  return Win32Text::Utf8(text);
}

void Win32Control::SetFocus() { window_.FocusControl(Handle()); }

// Without the handle test, a control with no window would match a null focused control.
bool Win32Control::HasFocus() const { return Handle() && window_.FocusedControl() == Handle(); }

TSize Win32Control::TextExtent(int) const {
  // Only a label's text decides its size; any other control is as big as
  // it was made.
  RECT r{};
  GetClientRect(Handle(), &r);
  return {r.right, r.bottom};
}
