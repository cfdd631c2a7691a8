// The Win32 platform: tooltips, system message boxes, the screen, the
// message loop with the forms' dialog keys. The taskbar entry and the end
// of the user's session are the application window's (Win32Application).

#include "Win32Application.h"
#include "Win32Backend.h"
#include "Win32Text.h"
#include "Win32Timer.h"
#include "Win32Window.h"

#include <commctrl.h>

#include <algorithm>
#include <vector>

namespace {

// A single object of this class holds the application window, the list of tooltips and the hint
// settings. The form layer reaches it as a TNativePlatform, the rest of the backend through the
// free functions of Win32Backend, and both ways end at Platform(). RunLoop and ProcessPending send
// what they take from the queue through the same Dispatch, which offers it to DialogKey before the
// window it is addressed to. Hint settings are kept here as well as sent out, so a tooltip added
// later gets the same ones.
class Win32Platform final : public TNativePlatform {
public:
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
    // GetMessageW returns 0 for WM_QUIT and -1 for an error, so the test for more than 0 ends the
    // loop on either.
    MSG msg;
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) Dispatch(msg);
  }

  // WM_QUIT is delivered only once no other posted message is waiting, so what was posted earlier
  // is still handled.
  void Quit() override { PostQuitMessage(0); }

  void OnEndSession(std::function<void()> end, std::function<void()> endNow) override {
    application_.OnEndSession(std::move(end), std::move(endNow));
  }

  void ShowErrorBox(const std::string& caption, const std::string& text) override {
    // Task-modal: every window of the program is disabled while it shows.
    MessageBoxW(nullptr, Win32Text::Wide(text).c_str(), Win32Text::Wide(caption).c_str(), MB_OK | MB_ICONSTOP | MB_TASKMODAL);
  }

  // Windows puts the primary monitor's top-left corner at 0,0.
  TRect PrimaryScreen() const override { return {0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)}; }

  TRect WorkArea() const override {
    RECT area{};
    if (!SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0)) return PrimaryScreen();
    return {area.left, area.top, area.right, area.bottom};
  }

  int PixelsPerInch() const override {
    // The null window stands for the whole screen; its device context is borrowed and has to be
    // given back.
    const HDC screen = GetDC(nullptr);
    const int pixelsPerInch = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    return pixelsPerInch;
  }

  TShowCommand StartupShowCommand() const override {
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    GetStartupInfoW(&startup);
    // Without this flag wShowWindow carries no meaning and must not be read.
    if (!(startup.dwFlags & STARTF_USESHOWWINDOW)) return TShowCommand::Normal;
    // The other minimized commands show the window normally.
    switch (startup.wShowWindow) {
      case SW_SHOWMAXIMIZED: return TShowCommand::Maximized;
      case SW_SHOWMINNOACTIVE: return TShowCommand::MinimizedWithoutActivation;
      default: return TShowCommand::Normal;
    }
  }

  std::string ProgramFileName() const override {
    wchar_t path[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, path, MAX_PATH);
    const std::string full = Win32Text::Utf8(path);
    // For "C:\Apps\tool.exe" the last separator is at 7, so the name starts at 8. With no
    // separator npos + 1 wraps to 0 and the whole string is returned.
    return full.substr(full.find_last_of("\\/") + 1);
  }

  void Shutdown() override {}

  // What the rest of the backend reaches through Win32Backend. The common
  // controls come first: the tooltips are theirs.
  const bool commonControls_ = LoadCommonControls();
  Win32Application application_;
  // As the layer gives them (SetHints).
  bool hintsOn_ = false;
  int hintPause_ = 0;
  int hintHidePause_ = 0;
  // Handles only: nothing here destroys a tooltip, and each stays listed until RemoveTooltip.
  std::vector<HWND> tooltips_;

  void ConfigureTooltip(HWND tooltip) const {
    SendMessageW(tooltip, TTM_SETDELAYTIME, TTDT_INITIAL, MAKELPARAM(hintPause_, 0));
    SendMessageW(tooltip, TTM_SETDELAYTIME, TTDT_AUTOPOP, MAKELPARAM(hintHidePause_, 0));
    SendMessageW(tooltip, TTM_ACTIVATE, hintsOn_, 0);
  }

  static void Dispatch(MSG& msg) {
    // This has to come before TranslateMessage: a key the form used then produces no WM_CHAR for
    // the focused control.
    if (Win32Backend::DialogKey(msg)) return;
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }

private:
  // Static because it runs while the members are still being initialised.
  static bool LoadCommonControls() {
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_WIN95_CLASSES};
    return InitCommonControlsEx(&controls) != FALSE;
  }
};

Win32Platform& Platform() {
  // Built on the first call, which also creates the application window; that window's messages go
  // to the thread that made this call.
  static Win32Platform platform;
  return platform;
}

}  // namespace

namespace Win32Backend {

HINSTANCE Instance() { return GetModuleHandleW(nullptr); }
HWND ApplicationWindow() { return Platform().application_.Handle(); }
HICON ProgramIcon(bool small) { return Platform().application_.Icon(small); }
void ShowTaskbarEntry() { Platform().application_.ShowTaskbarEntry(); }
void MinimizeProgramWithoutActivation(HWND window) { Platform().application_.MinimizeWithoutActivation(window); }
void FormActivated(HWND form) { Platform().application_.FormActivated(form); }

// Counted, not switched: with two of these alive the count is 2, and activation stays quiet until
// both are gone.
QuietActivation::QuietActivation() { Platform().application_.BeQuiet(true); }
QuietActivation::~QuietActivation() { Platform().application_.BeQuiet(false); }
bool ActivationIsQuiet() { return Platform().application_.Quiet(); }

void AddTooltip(HWND tooltip) {
  Platform().tooltips_.push_back(tooltip);
  Platform().ConfigureTooltip(tooltip);
}

void RemoveTooltip(HWND tooltip) {
  auto& tooltips = Platform().tooltips_;
  // A handle that is not listed leaves the list as it was.
  tooltips.erase(std::remove(tooltips.begin(), tooltips.end(), tooltip), tooltips.end());
}

bool DialogKey(const MSG& msg) {
  // Keys pressed with Alt normally arrive as WM_SYSKEYDOWN and so pass by here.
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
  // GA_ROOT follows parents, not owners, so a control inside a panel leads to its own form and not
  // on to the application window.
  Win32Window* window = Win32Window::FromHandle(GetAncestor(msg.hwnd, GA_ROOT));
  if (!window) return false;
  // A control that wants the key (the edit box its arrows) keeps it.
  const LRESULT wants = SendMessageW(msg.hwnd, WM_GETDLGCODE, msg.wParam, reinterpret_cast<LPARAM>(&msg));
  if (wants & (DLGC_WANTALLKEYS | DLGC_WANTMESSAGE)) return false;
  if (key == TNativeKey::Tab && (wants & DLGC_WANTTAB)) return false;
  const bool arrow = key != TNativeKey::Tab && key != TNativeKey::Enter && key != TNativeKey::Escape;
  if (arrow && (wants & DLGC_WANTARROWS)) return false;
  // GetKeyState is negative while a key is down, and it reflects the moment of this message, not
  // the present one.
  const TShiftState shift{GetKeyState(VK_SHIFT) < 0, GetKeyState(VK_CONTROL) < 0, GetKeyState(VK_MENU) < 0};
  return window->Events().NativeKey(key, shift);
}

void ProcessPending() {
  MSG msg;
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    if (msg.message == WM_QUIT) {
      // Peeking has already removed WM_QUIT, so without posting it again RunLoop would go on
      // waiting. The return must follow, or the next peek would fetch the same quit again, without
      // end.
      PostQuitMessage(static_cast<int>(msg.wParam));  // for the loop that is to see it
      return;
    }
    Win32Platform::Dispatch(msg);
  }
}

}  // namespace Win32Backend

TNativePlatform& BackendPlatform() { return Platform(); }
