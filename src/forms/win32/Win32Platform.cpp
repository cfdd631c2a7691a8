// The Win32 platform: the application's hidden window with the taskbar
// entry, the program icon, tooltips, system message boxes, the message loop
// with the forms' dialog keys, and the end of the user's session.

#include "Win32Backend.h"
#include "Win32Control.h"
#include "Win32Timer.h"
#include "Win32Window.h"

#include <commctrl.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace {

class Win32Platform final : public TNativePlatform {
public:
  Win32Platform() {
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_WIN95_CLASSES};
    InitCommonControlsEx(&controls);
    RegisterApplicationClass();
    Win32Window::RegisterWindowClass();
    Win32Control::RegisterWindowClasses();
    Win32Timer::RegisterWindowClass();
    const HINSTANCE instance = Win32Backend::Instance();
    bigIcon_ = LoadIconSized(instance, SM_CXICON, SM_CYICON);
    smallIcon_ = LoadIconSized(instance, SM_CXSMICON, SM_CYSMICON);
    // Seen nowhere, but visible to Windows: it is what the taskbar shows.
    application_ = CreateWindowExA(0, Win32Backend::ApplicationClass, "",
                                   WS_POPUP | WS_CAPTION | WS_CLIPSIBLINGS | WS_SYSMENU | WS_MINIMIZEBOX,
                                   GetSystemMetrics(SM_CXSCREEN) / 2, GetSystemMetrics(SM_CYSCREEN) / 2, 0, 0,
                                   nullptr, nullptr, instance, this);
    // The taskbar entry's menu: Restore, Minimize and Close.
    const HMENU menu = GetSystemMenu(application_, FALSE);
    for (UINT command : {SC_MAXIMIZE, SC_SIZE, SC_MOVE}) DeleteMenu(menu, command, MF_BYCOMMAND);
    SendMessageA(application_, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(bigIcon_));
    SendMessageA(application_, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(smallIcon_));
  }

  std::unique_ptr<TNativeWindow> CreateFormWindow(TNativeWindowEvents& events) override {
    return std::make_unique<Win32Window>(events);
  }

  std::unique_ptr<TNativeTimer> CreateTimer(std::function<void()> expired) override {
    return std::make_unique<Win32Timer>(std::move(expired));
  }

  void SetHints(bool on, int pauseMilliseconds, int hidePauseMilliseconds) override {
    hintsOn_ = on;
    hintPause_ = pauseMilliseconds;
    hintHidePause_ = hidePauseMilliseconds;
    for (HWND tooltip : tooltips_) ConfigureTooltip(tooltip);
  }

  void RunLoop() override {
    MSG msg;
    while (GetMessageA(&msg, nullptr, 0, 0) > 0) Dispatch(msg);
  }

  void Quit() override { PostQuitMessage(0); }

  void OnEndSession(std::function<void()> end, std::function<void()> endNow) override {
    end_ = std::move(end);
    endNow_ = std::move(endNow);
  }

  void ShowErrorBox(const std::string& caption, const std::string& text) override {
    // Task-modal: every window of the program is disabled while it shows.
    MessageBoxA(nullptr, text.c_str(), caption.c_str(), MB_OK | MB_ICONSTOP | MB_TASKMODAL);
  }

  TSize ScreenSize() const override { return {GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)}; }

  TRect WorkArea() const override {
    RECT area{};
    if (!SystemParametersInfoA(SPI_GETWORKAREA, 0, &area, 0)) {
      const TSize screen = ScreenSize();
      return {0, 0, screen.Width, screen.Height};
    }
    return {area.left, area.top, area.right, area.bottom};
  }

  int PixelsPerInch() const override {
    const HDC screen = GetDC(nullptr);
    const int pixelsPerInch = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    return pixelsPerInch;
  }

  TShowCommand StartupShowCommand() const override {
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    GetStartupInfoA(&startup);
    if (!(startup.dwFlags & STARTF_USESHOWWINDOW)) return TShowCommand::Normal;
    // The other minimized commands show the window normally.
    switch (startup.wShowWindow) {
      case SW_SHOWMAXIMIZED: return TShowCommand::Maximized;
      case SW_SHOWMINNOACTIVE: return TShowCommand::MinimizedWithoutActivation;
      default: return TShowCommand::Normal;
    }
  }

  std::string ProgramFileName() const override {
    char path[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, path, MAX_PATH);
    const std::string full(path);
    return full.substr(full.find_last_of("\\/") + 1);
  }

  void Shutdown() override {}

  // What the rest of the backend reaches through Win32Backend.
  HWND application_ = nullptr;
  HICON bigIcon_ = nullptr;
  HICON smallIcon_ = nullptr;
  HWND pendingMain_ = nullptr;
  int quiet_ = 0;
  bool hintsOn_ = false;
  int hintPause_ = 500;
  int hintHidePause_ = 2500;
  std::vector<HWND> tooltips_;

  void ConfigureTooltip(HWND tooltip) const {
    SendMessageA(tooltip, TTM_SETDELAYTIME, TTDT_INITIAL, MAKELPARAM(hintPause_, 0));
    SendMessageA(tooltip, TTM_SETDELAYTIME, TTDT_AUTOPOP, MAKELPARAM(hintHidePause_, 0));
    SendMessageA(tooltip, TTM_ACTIVATE, hintsOn_, 0);
  }

  static void Dispatch(MSG& msg) {
    if (Win32Backend::DialogKey(msg)) return;
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }

private:
  static HICON LoadIconSized(HINSTANCE instance, int width, int height) {
    return static_cast<HICON>(LoadImageA(instance, "MAINICON", IMAGE_ICON, GetSystemMetrics(width),
                                         GetSystemMetrics(height), LR_DEFAULTCOLOR | LR_SHARED));
  }

  static void RegisterApplicationClass() {
    WNDCLASSA windowClass{};
    windowClass.lpfnWndProc = ApplicationProcedure;
    windowClass.hInstance = Win32Backend::Instance();
    windowClass.lpszClassName = Win32Backend::ApplicationClass;
    RegisterClassA(&windowClass);
  }

  static LRESULT CALLBACK ApplicationProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
  void MinimizeProgram();
  void RestoreProgram();

  std::function<void()> end_;
  std::function<void()> endNow_;
};

Win32Platform& Platform() {
  static Win32Platform platform;
  return platform;
}

void Win32Platform::MinimizeProgram() {
  ShowOwnedPopups(application_, FALSE);
  ShowWindow(application_, SW_MINIMIZE);
}

void Win32Platform::RestoreProgram() {
  ShowWindow(application_, SW_RESTORE);
  ShowOwnedPopups(application_, TRUE);
  HWND target = GetLastActivePopup(application_);
  if (pendingMain_) {
    // Started minimized: the main window is shown for the first time now.
    target = pendingMain_;
    pendingMain_ = nullptr;
    ShowWindow(target, SW_SHOWNORMAL);
  }
  if (target && target != application_) SetForegroundWindow(target);
}

LRESULT CALLBACK Win32Platform::ApplicationProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  // Reached while the platform is still being made (the first use of
  // Platform() is its constructor): the window carries the pointer.
  if (message == WM_NCCREATE)
    SetWindowLongPtrA(hwnd, GWLP_USERDATA,
                      reinterpret_cast<LONG_PTR>(reinterpret_cast<CREATESTRUCTA*>(lParam)->lpCreateParams));
  auto* self = reinterpret_cast<Win32Platform*>(GetWindowLongPtrA(hwnd, GWLP_USERDATA));
  if (!self) return DefWindowProcA(hwnd, message, wParam, lParam);
  Win32Platform& platform = *self;
  switch (message) {
    case WM_SYSCOMMAND:
      // The taskbar entry minimizes and restores the program as a whole.
      if ((wParam & 0xFFF0) == SC_MINIMIZE) {
        platform.MinimizeProgram();
        return 0;
      }
      if ((wParam & 0xFFF0) == SC_RESTORE) {
        if (IsIconic(hwnd)) platform.RestoreProgram();
        return 0;
      }
      break;
    case WM_ACTIVATE:
      // Windows never shows this window; the program's last active form
      // takes the activation in its place.
      if (LOWORD(wParam) != WA_INACTIVE && !IsIconic(hwnd) && platform.quiet_ == 0) {
        const HWND popup = GetLastActivePopup(hwnd);
        if (popup && popup != hwnd && IsWindowVisible(popup)) SetActiveWindow(popup);
      }
      return 0;
    case WM_CLOSE:
      // Close on the taskbar entry closes the main window.
      if (platform.end_) platform.end_();
      return 0;
    case WM_QUERYENDSESSION:
      return TRUE;
    case WM_ENDSESSION:
      // Windows will not wait for the loop: end now, through the exit
      // procedure and the modules' finalisation.
      if (wParam && platform.endNow_) {
        platform.endNow_();
        std::exit(0);
      }
      return 0;
    default:
      break;
  }
  return DefWindowProcA(hwnd, message, wParam, lParam);
}

}  // namespace

namespace Win32Backend {

HINSTANCE Instance() { return GetModuleHandleA(nullptr); }
HWND ApplicationWindow() { return Platform().application_; }
HICON ProgramIcon(bool small) { return small ? Platform().smallIcon_ : Platform().bigIcon_; }

void ShowTaskbarEntry() {
  const HWND application = Platform().application_;
  if (!IsWindowVisible(application))
    SetWindowPos(application, nullptr, 0, 0, 0, 0,
                 SWP_SHOWWINDOW | SWP_NOACTIVATE | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER);
}

void MinimizeProgramWithoutActivation(HWND window) {
  Platform().pendingMain_ = window;
  ShowWindow(Platform().application_, SW_SHOWMINNOACTIVE);
}

QuietActivation::QuietActivation() { ++Platform().quiet_; }
QuietActivation::~QuietActivation() { --Platform().quiet_; }
bool ActivationIsQuiet() { return Platform().quiet_ > 0; }

void AddTooltip(HWND tooltip) {
  Platform().tooltips_.push_back(tooltip);
  Platform().ConfigureTooltip(tooltip);
}

void RemoveTooltip(HWND tooltip) {
  auto& tooltips = Platform().tooltips_;
  tooltips.erase(std::remove(tooltips.begin(), tooltips.end(), tooltip), tooltips.end());
}

bool DialogKey(const MSG& msg) {
  if (msg.message != WM_KEYDOWN) return false;
  TNativeKey key;
  switch (msg.wParam) {
    case VK_TAB: key = TNativeKey::Tab; break;
    case VK_RETURN: key = TNativeKey::Enter; break;
    case VK_ESCAPE: key = TNativeKey::Escape; break;
    case VK_LEFT: key = TNativeKey::Left; break;
    case VK_RIGHT: key = TNativeKey::Right; break;
    case VK_UP: key = TNativeKey::Up; break;
    case VK_DOWN: key = TNativeKey::Down; break;
    default: return false;
  }
  Win32Window* window = Win32Window::FromHandle(GetAncestor(msg.hwnd, GA_ROOT));
  if (!window) return false;
  // A control that wants the key (the edit box its arrows) keeps it.
  const LRESULT wants = SendMessageA(msg.hwnd, WM_GETDLGCODE, msg.wParam, reinterpret_cast<LPARAM>(&msg));
  if (wants & (DLGC_WANTALLKEYS | DLGC_WANTMESSAGE)) return false;
  if (key == TNativeKey::Tab && (wants & DLGC_WANTTAB)) return false;
  const bool arrow = key != TNativeKey::Tab && key != TNativeKey::Enter && key != TNativeKey::Escape;
  if (arrow && (wants & DLGC_WANTARROWS)) return false;
  const TShiftState shift{GetKeyState(VK_SHIFT) < 0, GetKeyState(VK_CONTROL) < 0, GetKeyState(VK_MENU) < 0};
  return window->Events().NativeKey(key, shift);
}

void ProcessPending() {
  MSG msg;
  while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
    if (msg.message == WM_QUIT) {
      PostQuitMessage(static_cast<int>(msg.wParam));  // for the loop that is to see it
      return;
    }
    Win32Platform::Dispatch(msg);
  }
}

}  // namespace Win32Backend

TNativePlatform& BackendPlatform() { return Platform(); }
