#include "Win32Window.h"

#include "Win32Backend.h"
#include "Win32Control.h"
#include "Win32Text.h"

#include <cstdlib>
#include <iterator>

namespace {

constexpr DWORD singleStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;
constexpr DWORD singleExStyle = WS_EX_WINDOWEDGE;
constexpr DWORD dialogStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;
constexpr DWORD dialogExStyle = WS_EX_DLGMODALFRAME | WS_EX_WINDOWEDGE;

// Tahoma ships with every Windows since 2000 and with Wine.
constexpr char scalableFace[] = "Tahoma";

BOOL CALLBACK SetFontOfChild(HWND child, LPARAM font) {
  SendMessageW(child, WM_SETFONT, static_cast<WPARAM>(font), TRUE);
  return TRUE;
}

HFONT CreateFace(const std::string& name, int pixelHeight) {
  return CreateFontW(-pixelHeight, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                     CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, Win32Text::Wide(name).c_str());
}

// The height of the letters the font was made with, without the space
// above them: what the asked pixel height means.
int CharacterHeight(HFONT font) {
  const HDC dc = GetDC(nullptr);
  const HGDIOBJ old = SelectObject(dc, font);
  TEXTMETRICW metrics{};
  GetTextMetricsW(dc, &metrics);
  SelectObject(dc, old);
  ReleaseDC(nullptr, dc);
  return metrics.tmHeight - metrics.tmInternalLeading;
}

constexpr wchar_t formClass[] = L"QuentroForm";

}  // namespace

const wchar_t* Win32Window::WindowClass() {
  static const wchar_t* const name =
      Register(formClass, 0, LoadCursor(nullptr, IDC_ARROW), reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1));
  return name;
}

Win32Window::Win32Window(TNativeWindowEvents& events) : events_(events) {
  Create(WindowClass(), singleExStyle, singleStyle, Win32Backend::ApplicationWindow());
}

Win32Window::~Win32Window() {
  // Before the font: the window's controls may still be drawn with it.
  Destroy();
  if (font_) DeleteObject(font_);
}

Win32Window* Win32Window::FromHandle(HWND hwnd) {
  wchar_t name[32];
  if (!hwnd || !GetClassNameW(hwnd, name, static_cast<int>(std::size(name))) || lstrcmpW(name, formClass) != 0)
    return nullptr;
  return Win32MessageTarget::FromHandle(hwnd);
}

LRESULT Win32Window::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  LRESULT result = 0;
  if (Win32Control::ParentMessage(message, wParam, lParam, result)) return result;
  switch (message) {
    case WM_ACTIVATE:
      if (LOWORD(wParam) == WA_INACTIVE) break;
      Win32Backend::FormActivated(Handle());
      // Give the focus back to the control that had it; at the first
      // activation the form chooses one.
      if (focus_ && IsWindow(focus_)) SetFocus(focus_);
      else events_.NativeFocusWanted();
      if (!Win32Backend::ActivationIsQuiet()) events_.NativeActivated();
      return 0;
    case WM_CLOSE:
      events_.NativeCloseRequested();
      return 0;
    case WM_QUERYENDSESSION:
      return TRUE;
    case WM_SYSCOLORCHANGE:
      // The user chose other colours: everything is drawn in the system's
      // colours of the moment, so drawing it all again shows them.
      RedrawWindow(Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
      break;
    default:
      break;
  }
  return DefaultMessage(message, wParam, lParam);
}

void Win32Window::ControlFocusChanged(HWND control, bool gained) {
  if (gained) focus_ = control;
  events_.NativeFocusChanged();
}

void Win32Window::FocusControl(HWND control) {
  if (GetActiveWindow() == Handle()) {
    SetFocus(control);  // the control reports it (ControlFocusChanged)
  } else {
    // Windows would activate the form to focus a control in it; the focus
    // waits for the next activation instead.
    focus_ = control;
    events_.NativeFocusChanged();
  }
}

void Win32Window::SetCaption(const std::string& caption) { SetWindowTextW(Handle(), Win32Text::Wide(caption).c_str()); }

void Win32Window::SetTaskbarEntry(const std::string& title, const TPixmap&) {
  // The exe's own MAINICON is the picture; the resources' copy serves
  // toolkits that have no icon resources.
  const HWND application = Win32Backend::ApplicationWindow();
  SetWindowTextW(application, Win32Text::Wide(title).c_str());
  for (HWND window : {application, Handle()}) {
    SendMessageW(window, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(Win32Backend::ProgramIcon(false)));
    SendMessageW(window, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(Win32Backend::ProgramIcon(true)));
  }
}

void Win32Window::SetFrame(TWindowFrame frame) {
  const bool dialog = frame == TWindowFrame::Dialog;
  SetWindowLongPtrW(Handle(), GWL_STYLE, static_cast<LONG_PTR>(dialog ? dialogStyle : singleStyle));
  SetWindowLongPtrW(Handle(), GWL_EXSTYLE, static_cast<LONG_PTR>(dialog ? dialogExStyle : singleExStyle));
  GetSystemMenu(Handle(), TRUE);  // back to the standard menu, greyed by the style
  if (dialog) {
    // A dialog's window menu holds only Move and Close.
    const HMENU menu = GetSystemMenu(Handle(), FALSE);
    for (UINT command : {SC_RESTORE, SC_SIZE, SC_MINIMIZE, SC_MAXIMIZE}) DeleteMenu(menu, command, MF_BYCOMMAND);
  }
  SetWindowPos(Handle(), nullptr, 0, 0, 0, 0,
               SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  ApplySize();
}

void Win32Window::SetFont(const std::string& name, int pixelHeight) {
  HFONT font = CreateFace(name, pixelHeight);
  if (!font) return;
  // The classic face is a bitmap font in a few sizes; where the screen needs
  // a size it does not have, Windows would draw the nearest one, far too
  // small or blown up in blocks. A scalable face of the same kind stands in,
  // so that the windows grow with the text instead.
  if (std::abs(CharacterHeight(font) - pixelHeight) > 2) {
    if (const HFONT scalable = CreateFace(scalableFace, pixelHeight)) {
      DeleteObject(font);
      font = scalable;
    }
  }
  EnumChildWindows(Handle(), SetFontOfChild, reinterpret_cast<LPARAM>(font));
  if (font_) DeleteObject(font_);
  font_ = font;
}

int Win32Window::TextHeight() const {
  const HDC dc = GetDC(Handle());
  const HGDIOBJ old = SelectObject(dc, font_ ? font_ : GetStockObject(DEFAULT_GUI_FONT));
  SIZE size{};
  GetTextExtentPoint32W(dc, L"0", 1, &size);
  SelectObject(dc, old);
  ReleaseDC(Handle(), dc);
  return size.cy;
}

void Win32Window::SetClientSize(int width, int height) {
  clientWidth_ = width;
  clientHeight_ = height;
  ApplySize();
}

void Win32Window::ApplySize() {
  RECT outer{0, 0, clientWidth_, clientHeight_};
  AdjustWindowRectEx(&outer, static_cast<DWORD>(GetWindowLongPtrW(Handle(), GWL_STYLE)), FALSE,
                     static_cast<DWORD>(GetWindowLongPtrW(Handle(), GWL_EXSTYLE)));
  SetWindowPos(Handle(), nullptr, 0, 0, outer.right - outer.left, outer.bottom - outer.top,
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void Win32Window::MoveTo(int left, int top) {
  SetWindowPos(Handle(), nullptr, left, top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

TSize Win32Window::OuterSize() const {
  RECT r{};
  GetWindowRect(Handle(), &r);
  return {r.right - r.left, r.bottom - r.top};
}

void Win32Window::ShowNormal() {
  Win32Backend::ShowTaskbarEntry();
  ShowWindow(Handle(), SW_SHOWNORMAL);
}

void Win32Window::ShowMaximized() {
  Win32Backend::ShowTaskbarEntry();
  ShowWindow(Handle(), SW_SHOWMAXIMIZED);
}

void Win32Window::ShowMinimizedWithoutActivation() { Win32Backend::MinimizeProgramWithoutActivation(Handle()); }

void Win32Window::ShowInactive() {
  Win32Backend::ShowTaskbarEntry();
  ShowWindow(Handle(), SW_SHOWNOACTIVATE);
  events_.NativeShownOnScreen();
}

void Win32Window::Hide() {
  Win32Backend::QuietActivation quiet;
  ShowWindow(Handle(), SW_HIDE);
}

bool Win32Window::Visible() const { return IsWindowVisible(Handle()) != FALSE; }

bool Win32Window::Active() const { return GetActiveWindow() == Handle() && GetFocus() != nullptr; }

void Win32Window::BringToFrontAndActivate() {
  SetWindowPos(Handle(), HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  SetForegroundWindow(Handle());
  SetActiveWindow(Handle());
  // Windows may have made it the active window already while another one
  // hid; that activation was not reported, so report it now.
  if (GetActiveWindow() == Handle() && !Win32Backend::ActivationIsQuiet()) events_.NativeActivated();
}

void Win32Window::SetStayOnTop(bool on) {
  SetWindowPos(Handle(), on ? HWND_TOPMOST : HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

// Windows keeps owned windows on the virtual desktop of their owner, the
// application's window, which every form has: the forms are always on one.
void Win32Window::JoinWorkspaceOf(const TNativeWindow&) {}

std::unique_ptr<TNativeControl> Win32Window::CreateControl(TControlKind kind, TNativeControl* parent,
                                                           TNativeControlEvents& events) {
  auto* parentControl = dynamic_cast<Win32Control*>(parent);
  return Win32Control::ForKind(kind, *this, parentControl ? parentControl->Handle() : Handle(), events);
}

