#include "Win32Application.h"

#include <cstdlib>
#include <utility>

namespace {

HICON LoadIconSized(int width, int height) {
  return static_cast<HICON>(LoadImageW(GetModuleHandleW(nullptr), L"MAINICON", IMAGE_ICON, GetSystemMetrics(width),
                                       GetSystemMetrics(height), LR_DEFAULTCOLOR | LR_SHARED));
}

}  // namespace

Win32Application::Win32Application()
    : bigIcon_(LoadIconSized(SM_CXICON, SM_CYICON)), smallIcon_(LoadIconSized(SM_CXSMICON, SM_CYSMICON)) {
  static const wchar_t* const applicationClass = Register(L"QuentroApplication");
  // Seen nowhere, but visible to Windows: it is what the taskbar shows.
  Create(applicationClass, 0, WS_POPUP | WS_CAPTION | WS_CLIPSIBLINGS | WS_SYSMENU | WS_MINIMIZEBOX, nullptr,
         GetSystemMetrics(SM_CXSCREEN) / 2, GetSystemMetrics(SM_CYSCREEN) / 2);
  // The taskbar entry's menu: Restore, Minimize and Close.
  const HMENU menu = GetSystemMenu(Handle(), FALSE);
  for (UINT command : {SC_MAXIMIZE, SC_SIZE, SC_MOVE}) DeleteMenu(menu, command, MF_BYCOMMAND);
  SendMessageW(Handle(), WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(bigIcon_));
  SendMessageW(Handle(), WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(smallIcon_));
}

void Win32Application::OnEndSession(std::function<void()> end, std::function<void()> endNow) {
  end_ = std::move(end);
  endNow_ = std::move(endNow);
}

void Win32Application::ShowTaskbarEntry() {
  if (!IsWindowVisible(Handle()))
    SetWindowPos(Handle(), nullptr, 0, 0, 0, 0,
                 SWP_SHOWWINDOW | SWP_NOACTIVATE | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER);
}

void Win32Application::MinimizeWithoutActivation(HWND window) {
  pendingMain_ = window;
  ShowWindow(Handle(), SW_SHOWMINNOACTIVE);
}

void Win32Application::Minimize() {
  ShowOwnedPopups(Handle(), FALSE);
  ShowWindow(Handle(), SW_MINIMIZE);
}

void Win32Application::Restore() {
  ShowWindow(Handle(), SW_RESTORE);
  ShowOwnedPopups(Handle(), TRUE);
  HWND target = ActivationTarget();
  if (pendingMain_) {
    // Started minimized: the main window is shown for the first time now.
    target = pendingMain_;
    pendingMain_ = nullptr;
    ShowWindow(target, SW_SHOWNORMAL);
  }
  if (target && target != Handle()) SetForegroundWindow(target);
}

HWND Win32Application::ActivationTarget() const {
  // Windows' own record of it is lost once the entry is minimized: the
  // entry itself is the last active then.
  if (lastActive_ && IsWindow(lastActive_) && IsWindowVisible(lastActive_)) return lastActive_;
  return GetLastActivePopup(Handle());
}

LRESULT Win32Application::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_SYSCOMMAND:
      // The taskbar entry minimizes and restores the program as a whole.
      if ((wParam & 0xFFF0) == SC_MINIMIZE) {
        Minimize();
        return 0;
      }
      if ((wParam & 0xFFF0) == SC_RESTORE) {
        if (IsIconic(Handle())) Restore();
        return 0;
      }
      break;
    case WM_ACTIVATE:
      // Windows never shows this window; the program's last active form
      // takes the activation in its place.
      if (LOWORD(wParam) != WA_INACTIVE && !IsIconic(Handle()) && !Quiet()) {
        const HWND popup = ActivationTarget();
        if (popup && popup != Handle() && IsWindowVisible(popup)) SetActiveWindow(popup);
      }
      return 0;
    case WM_CLOSE:
      // Close on the taskbar entry closes the main window.
      if (end_) end_();
      return 0;
    case WM_QUERYENDSESSION:
      return TRUE;
    case WM_ENDSESSION:
      // Windows will not wait for the loop: end now, through the exit
      // procedure and the modules' finalisation.
      if (wParam && endNow_) {
        endNow_();
        std::exit(0);
      }
      return 0;
    default:
      break;
  }
  return DefaultMessage(message, wParam, lParam);
}
