/*
 * Wraps the system's EDIT, BUTTON and STATIC window classes as controls of a form. The shared base
 * constructor creates and subclasses the system window and gives it the form's font; messages then
 * pass through HandleMessage, which lets the system act first and afterwards reports focus changes
 * to the form's window. The tick and the default frame are read back from the system window, while
 * the label keeps its own wrap flag for measuring.
 */
#include "Win32SystemControls.h"

#include "Win32Text.h"
#include "Win32Window.h"

namespace {

constexpr DWORD child = WS_CHILD | WS_VISIBLE;

}  // namespace

Win32SystemControl::Win32SystemControl(Win32Window& window, TNativeControlEvents& events, const wchar_t* systemClass,
                                       DWORD style, DWORD exStyle, HWND parent)
    : Win32Control(window, events) {
  CreateSubclassed(systemClass, exStyle, child | style, parent);
  TakeWindowFont();
}

bool Win32SystemControl::CanFocus() const {
  // Tests the control's own style bit. IsWindowVisible would also be false while the form itself
  // is hidden.
  return IsWindowEnabled(Handle()) && (GetWindowLongPtrW(Handle(), GWL_STYLE) & WS_VISIBLE);
}

LRESULT Win32SystemControl::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  const LRESULT result = DefaultMessage(message, wParam, lParam);
  if (message == WM_SETFOCUS || message == WM_KILLFOCUS)
    window_.ControlFocusChanged(Handle(), message == WM_SETFOCUS);
  return result;
}

Win32Edit::Win32Edit(Win32Window& window, HWND parent, TNativeControlEvents& events)
    : Win32SystemControl(window, events, L"EDIT", ES_AUTOHSCROLL | ES_READONLY, WS_EX_CLIENTEDGE, parent) {}

LRESULT Win32Edit::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  // Windows' own edit box selects all with Ctrl+A; older ones do not.
  if (message == WM_KEYDOWN && wParam == 'A' && GetKeyState(VK_CONTROL) < 0 && GetKeyState(VK_MENU) >= 0) {
    // From 0 to -1 selects the whole text. Ctrl with Alt, which is how AltGr reports itself, does
    // not get here.
    SendMessageW(Handle(), EM_SETSEL, 0, -1);
    return 0;
  }
  return Win32SystemControl::HandleMessage(message, wParam, lParam);
}

Win32Button::Win32Button(Win32Window& window, HWND parent, TNativeControlEvents& events)
    : Win32SystemControl(window, events, L"BUTTON", BS_PUSHBUTTON, 0, parent) {}

void Win32Button::SetDefaultFrame(bool on) {
  if (DefaultFrame() != on) SendMessageW(Handle(), BM_SETSTYLE, on ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON, TRUE);
}

bool Win32Button::DefaultFrame() const {
  // Button types are values, not flags: BS_AUTOCHECKBOX is 3 and BS_DEFPUSHBUTTON is 1, so the
  // whole type field must be compared.
  return (GetWindowLongPtrW(Handle(), GWL_STYLE) & BS_TYPEMASK) == BS_DEFPUSHBUTTON;
}

Win32CheckBox::Win32CheckBox(Win32Window& window, HWND parent, TNativeControlEvents& events)
    : Win32SystemControl(window, events, L"BUTTON", BS_AUTOCHECKBOX, 0, parent) {}

void Win32CheckBox::SetChecked(bool on) {
  SendMessageW(Handle(), BM_SETCHECK, on ? BST_CHECKED : BST_UNCHECKED, 0);
}

bool Win32CheckBox::Checked() const { return SendMessageW(Handle(), BM_GETCHECK, 0, 0) == BST_CHECKED; }

void Win32CheckBox::Click() {
  // As a mouse click would: the tick turns over, then the handler runs.
  SetChecked(!Checked());
  // BM_SETCHECK sends no click notification, so the handler has to be called here.
  events_.NativeClicked();
}

Win32Label::Win32Label(Win32Window& window, HWND parent, TNativeControlEvents& events)
    : Win32SystemControl(window, events, L"STATIC", SS_LEFTNOWORDWRAP | SS_NOPREFIX, 0, parent) {}

void Win32Label::SetWordWrap(bool on) {
  wordWrap_ = on;
  // SS_LEFT is 0 and cannot clear a bit, so the old type goes first; SS_NOPREFIX lies outside the
  // mask and survives.
  const LONG_PTR style = GetWindowLongPtrW(Handle(), GWL_STYLE) & ~static_cast<LONG_PTR>(SS_TYPEMASK);
  SetWindowLongPtrW(Handle(), GWL_STYLE, style | (on ? SS_LEFT : SS_LEFTNOWORDWRAP));
  InvalidateRect(Handle(), nullptr, TRUE);
}

TSize Win32Label::TextExtent(int width) const {
  const std::wstring text = Win32Text::Wide(Text());
  const HDC dc = GetDC(Handle());
  const auto font = reinterpret_cast<HFONT>(SendMessageW(Handle(), WM_GETFONT, 0, 0));
  const HGDIOBJ old = SelectObject(dc, font ? static_cast<HGDIOBJ>(font) : GetStockObject(DEFAULT_GUI_FONT));
  RECT r{0, 0, width, 0};
  // Without a positive width there is nothing to break against, so the text is measured on one
  // line.
  const UINT wrap = wordWrap_ && width > 0 ? DT_WORDBREAK : DT_SINGLELINE;
  DrawTextW(dc, text.c_str(), -1, &r, DT_CALCRECT | DT_NOPREFIX | DT_LEFT | wrap);
  SelectObject(dc, old);
  ReleaseDC(Handle(), dc);
  return {r.right - r.left, r.bottom - r.top};
}
