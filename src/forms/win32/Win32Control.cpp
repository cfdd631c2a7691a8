#include "Win32Control.h"

#include "Win32Backend.h"
#include "Win32Window.h"

#include <commctrl.h>

namespace {

struct TNativeClass {
  const char* Name;
  DWORD Style;
  DWORD ExStyle;
};

TNativeClass ClassOf(TControlKind kind) {
  constexpr DWORD child = WS_CHILD | WS_VISIBLE;
  switch (kind) {
    case TControlKind::Edit: return {"EDIT", child | ES_AUTOHSCROLL | ES_READONLY, WS_EX_CLIENTEDGE};
    case TControlKind::Button: return {"BUTTON", child | BS_PUSHBUTTON, 0};
    case TControlKind::CheckBox: return {"BUTTON", child | BS_AUTOCHECKBOX, 0};
    case TControlKind::Label: return {"STATIC", child | SS_LEFTNOWORDWRAP | SS_NOPREFIX, 0};
    case TControlKind::SpeedButton: return {Win32Backend::SpeedButtonClass, child, 0};
    case TControlKind::Panel: return {Win32Backend::PanelClass, child | WS_CLIPCHILDREN, WS_EX_CONTROLPARENT};
    case TControlKind::Image: return {Win32Backend::ImageClass, child, 0};
  }
  return {"STATIC", child, 0};
}

bool IsPainted(TControlKind kind) {
  return kind == TControlKind::SpeedButton || kind == TControlKind::Panel || kind == TControlKind::Image;
}

}  // namespace

Win32Control::Win32Control(Win32Window& window, TControlKind kind, HWND parent, TNativeControlEvents& events)
    : window_(window), kind_(kind), events_(events) {
  const TNativeClass nativeClass = ClassOf(kind);
  hwnd_ = CreateWindowExA(nativeClass.ExStyle, nativeClass.Name, "", nativeClass.Style, 0, 0, 0, 0, parent,
                          nullptr, Win32Backend::Instance(), nullptr);
  SetWindowLongPtrA(hwnd_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
  if (!IsPainted(kind))
    original_ = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrA(hwnd_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&Win32Control::Subclassed)));
  if (window.Font()) SendMessageA(hwnd_, WM_SETFONT, reinterpret_cast<WPARAM>(window.Font()), FALSE);
}

Win32Control::~Win32Control() {
  if (tooltip_) {
    Win32Backend::RemoveTooltip(tooltip_);
    DestroyWindow(tooltip_);
  }
  if (original_) SetWindowLongPtrA(hwnd_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(original_));
  SetWindowLongPtrA(hwnd_, GWLP_USERDATA, 0);
  DestroyWindow(hwnd_);
}

void Win32Control::RegisterWindowClasses() {
  for (const char* name : {Win32Backend::SpeedButtonClass, Win32Backend::PanelClass, Win32Backend::ImageClass}) {
    WNDCLASSA windowClass{};
    windowClass.style = CS_HREDRAW | CS_VREDRAW;
    windowClass.lpfnWndProc = &Win32Control::Painted;
    windowClass.hInstance = Win32Backend::Instance();
    windowClass.hCursor = LoadCursor(nullptr, IDC_ARROW);
    windowClass.lpszClassName = name;
    RegisterClassA(&windowClass);
  }
}

Win32Control* Win32Control::FromHandle(HWND hwnd) {
  return hwnd ? reinterpret_cast<Win32Control*>(GetWindowLongPtrA(hwnd, GWLP_USERDATA)) : nullptr;
}

bool Win32Control::Command(WPARAM wParam, LPARAM lParam) {
  if (HIWORD(wParam) != BN_CLICKED || lParam == 0) return false;
  Win32Control* control = FromHandle(reinterpret_cast<HWND>(lParam));
  if (!control) return false;
  control->events_.NativeClicked();
  return true;
}

HBRUSH Win32Control::Colours(HDC dc, HWND control) {
  const Win32Control* c = FromHandle(control);
  // A read-only edit box would be grey; ours shows the time on white.
  const int face = c && c->kind_ == TControlKind::Edit ? COLOR_WINDOW : COLOR_BTNFACE;
  SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
  SetBkColor(dc, GetSysColor(face));
  return GetSysColorBrush(face);
}

LRESULT CALLBACK Win32Control::Subclassed(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  Win32Control* control = FromHandle(hwnd);
  if (!control) return DefWindowProcA(hwnd, message, wParam, lParam);
  const WNDPROC original = control->original_;
  switch (message) {
    case WM_SETFOCUS:
    case WM_KILLFOCUS: {
      const LRESULT result = CallWindowProcA(original, hwnd, message, wParam, lParam);
      control->window_.ControlFocusChanged(hwnd, message == WM_SETFOCUS);
      return result;
    }
    case WM_KEYDOWN:
      // Windows' own edit box selects all with Ctrl+A; older ones do not.
      if (control->kind_ == TControlKind::Edit && wParam == 'A' && GetKeyState(VK_CONTROL) < 0 &&
          GetKeyState(VK_MENU) >= 0) {
        SendMessageA(hwnd, EM_SETSEL, 0, -1);
        return 0;
      }
      break;
    default:
      break;
  }
  return CallWindowProcA(original, hwnd, message, wParam, lParam);
}

void Win32Control::SetBounds(int left, int top, int width, int height) {
  MoveWindow(hwnd_, left, top, width, height, TRUE);
}

void Win32Control::SetText(const std::string& text) { SetWindowTextA(hwnd_, text.c_str()); }

std::string Win32Control::Text() const {
  std::string text(static_cast<std::size_t>(GetWindowTextLengthA(hwnd_)) + 1, '\0');
  text.resize(static_cast<std::size_t>(GetWindowTextA(hwnd_, text.data(), static_cast<int>(text.size()))));
  return text;
}

void Win32Control::SetFocus() { window_.FocusControl(hwnd_); }

bool Win32Control::HasFocus() const { return window_.FocusedControl() == hwnd_; }

bool Win32Control::CanFocus() const {
  const bool focusable =
      kind_ == TControlKind::Edit || kind_ == TControlKind::Button || kind_ == TControlKind::CheckBox;
  return focusable && IsWindowEnabled(hwnd_) && (GetWindowLongPtrA(hwnd_, GWL_STYLE) & WS_VISIBLE);
}

void Win32Control::SetDefaultFrame(bool on) {
  if (kind_ == TControlKind::Button && DefaultFrame() != on)
    SendMessageA(hwnd_, BM_SETSTYLE, on ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON, TRUE);
}

bool Win32Control::DefaultFrame() const {
  return kind_ == TControlKind::Button && (GetWindowLongPtrA(hwnd_, GWL_STYLE) & BS_TYPEMASK) == BS_DEFPUSHBUTTON;
}

void Win32Control::SetChecked(bool on) {
  if (kind_ == TControlKind::CheckBox) SendMessageA(hwnd_, BM_SETCHECK, on ? BST_CHECKED : BST_UNCHECKED, 0);
}

bool Win32Control::Checked() const {
  return kind_ == TControlKind::CheckBox && SendMessageA(hwnd_, BM_GETCHECK, 0, 0) == BST_CHECKED;
}

void Win32Control::SetStretch(bool on) {
  stretch_ = on;
  InvalidateRect(hwnd_, nullptr, TRUE);
}

void Win32Control::SetWordWrap(bool on) {
  if (kind_ != TControlKind::Label) return;
  wordWrap_ = on;
  const LONG_PTR style = GetWindowLongPtrA(hwnd_, GWL_STYLE) & ~static_cast<LONG_PTR>(SS_TYPEMASK);
  SetWindowLongPtrA(hwnd_, GWL_STYLE, style | (on ? SS_LEFT : SS_LEFTNOWORDWRAP));
  InvalidateRect(hwnd_, nullptr, TRUE);
}

void Win32Control::SetPicture(const TPixmap& picture) {
  picture_ = picture;
  InvalidateRect(hwnd_, nullptr, TRUE);
}

void Win32Control::SetHint(const std::string& hint) {
  hint_ = hint;
  if (!tooltip_ && hint_.empty()) return;
  // The tool is the control itself, in its parent's coordinates.
  TOOLINFOA tool{};
  tool.cbSize = TTTOOLINFOA_V2_SIZE;
  tool.hwnd = GetParent(hwnd_);
  tool.uId = reinterpret_cast<UINT_PTR>(hwnd_);
  tool.lpszText = hint_.data();
  if (tooltip_) {
    SendMessageA(tooltip_, TTM_UPDATETIPTEXTA, 0, reinterpret_cast<LPARAM>(&tool));
    return;
  }
  // Owned by the application window, not the form: a form that owns a
  // popup cannot be made top-most under Wine (the popup is moved first and
  // the form is put behind it, out of the top-most band).
  tooltip_ = CreateWindowExA(WS_EX_TOPMOST, TOOLTIPS_CLASSA, nullptr, WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX, 0,
                             0, 0, 0, Win32Backend::ApplicationWindow(), nullptr, Win32Backend::Instance(), nullptr);
  tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
  SendMessageA(tooltip_, TTM_ADDTOOLA, 0, reinterpret_cast<LPARAM>(&tool));
  Win32Backend::AddTooltip(tooltip_);
}

void Win32Control::SetAccessibleName(const std::string& name) {
  // Screen readers on Windows name a control by its window text. The
  // speed button shows none, so the name can be its text; an edit box's
  // text is its content and stays so.
  if (kind_ == TControlKind::SpeedButton) SetWindowTextA(hwnd_, name.c_str());
}

TSize Win32Control::TextExtent(int width) const {
  const std::string text = Text();
  const HDC dc = GetDC(hwnd_);
  const auto font = reinterpret_cast<HFONT>(SendMessageA(hwnd_, WM_GETFONT, 0, 0));
  const HGDIOBJ old = SelectObject(dc, font ? static_cast<HGDIOBJ>(font) : GetStockObject(DEFAULT_GUI_FONT));
  RECT r{0, 0, width, 0};
  const UINT wrap = wordWrap_ && width > 0 ? DT_WORDBREAK : DT_SINGLELINE;
  DrawTextA(dc, text.c_str(), -1, &r, DT_CALCRECT | DT_NOPREFIX | DT_LEFT | wrap);
  SelectObject(dc, old);
  ReleaseDC(hwnd_, dc);
  return {r.right - r.left, r.bottom - r.top};
}

void Win32Control::Click() {
  // A press from the program, as a button's Click method is: the handler
  // runs, and the focus stays where it is.
  if (kind_ == TControlKind::CheckBox) SetChecked(!Checked());
  if (kind_ == TControlKind::Button || kind_ == TControlKind::CheckBox || kind_ == TControlKind::SpeedButton)
    events_.NativeClicked();
}
