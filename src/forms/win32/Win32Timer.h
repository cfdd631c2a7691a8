#pragma once

#include "Native.h"

#include <windows.h>

#include <functional>

// A system timer (SetTimer) that fires through a hidden message-only
// window of its own, so it goes on whatever happens to the form that owns
// the component. WM_TIMER is a flag, not a counter: expiries that pass
// while the thread is busy are lost, not queued.
class Win32Timer final : public TNativeTimer {
public:
  explicit Win32Timer(std::function<void()> expired);
  ~Win32Timer() override;

  static void RegisterWindowClass();
  HWND Handle() const { return hwnd_; }

  bool Start(int milliseconds) override;
  void Stop() override;

private:
  static LRESULT CALLBACK Procedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

  static constexpr UINT_PTR id_ = 1;
  std::function<void()> expired_;
  HWND hwnd_ = nullptr;
  bool running_ = false;
};
