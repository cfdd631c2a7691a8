#pragma once

#include "Win32MessageTarget.h"

#include <windows.h>

#include <functional>

// The application's own window: never seen, but its title and icon are the
// taskbar entry, and every form is owned by it, so no form has an entry of
// its own. The entry minimizes and restores the program as a whole, its
// Close closes the main window, and the end of the user's session ends the
// program. It knows nothing of forms beyond their windows.
class Win32Application final : public Win32MessageTarget<Win32Application> {
public:
  Win32Application();
  // The window lasts as long as the process: no message reaches the object
  // after it has gone.
  ~Win32Application() { Release(); }

  HICON Icon(bool small) const { return small ? smallIcon_ : bigIcon_; }
  void OnEndSession(std::function<void()> end, std::function<void()> endNow);

  // The taskbar lists the program from the moment its first window shows,
  // not before: a start-up that fails shows nothing but its error.
  void ShowTaskbarEntry();
  // Minimizes the whole program to its taskbar entry without activating it;
  // restoring the entry later shows `window` and activates it.
  void MinimizeWithoutActivation(HWND window);
  // Minimizes the whole program to its taskbar entry, as the entry's own
  // Minimize does.
  void Minimize();

  // The form's window that was active last; the entry, restored or
  // activated, hands the activation to it while it is shown.
  void FormActivated(HWND form) { lastActive_ = form; }

  // While quiet, activation that Windows hands to this window is not
  // passed on to the program's last active form.
  void BeQuiet(bool quiet) { quiet_ += quiet ? 1 : -1; }
  bool Quiet() const { return quiet_ > 0; }

private:
  friend class Win32MessageTarget<Win32Application>;
  LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);
  void Restore();
  HWND ActivationTarget() const;

  HICON bigIcon_ = nullptr;
  HICON smallIcon_ = nullptr;
  HWND pendingMain_ = nullptr;
  HWND lastActive_ = nullptr;
  int quiet_ = 0;
  std::function<void()> end_;
  std::function<void()> endNow_;
};
