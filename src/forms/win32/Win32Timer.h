#pragma once

#include "Native.h"
#include "Win32MessageTarget.h"

#include <windows.h>

#include <functional>
#include <utility>

// A system timer (SetTimer) that fires through a hidden message-only
// window of its own, so it goes on whatever happens to the form that owns
// the component. WM_TIMER is a flag, not a counter: expiries that pass
// while the thread is busy are lost, not queued.
class Win32Timer final : public TNativeTimer, public Win32MessageTarget<Win32Timer> {
public:
  explicit Win32Timer(std::function<void()> expired) : expired_(std::move(expired)) {
    static const wchar_t* const timerClass = Register(L"QuentroTimer");
    Create(timerClass, 0, 0, HWND_MESSAGE);
  }
  ~Win32Timer() override { Stop(); }

  bool Start(int milliseconds) override {
    Stop();
    running_ = SetTimer(Handle(), id_, static_cast<UINT>(milliseconds), nullptr) != 0;
    return running_;
  }

  void Stop() override {
    if (running_) KillTimer(Handle(), id_);
    running_ = false;
  }

private:
  friend class Win32MessageTarget<Win32Timer>;

  LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message != WM_TIMER) return DefaultMessage(message, wParam, lParam);
    // An expiry already queued when the timer was stopped is not counted.
    if (running_) expired_();
    return 0;
  }

  static constexpr UINT_PTR id_ = 1;
  std::function<void()> expired_;
  bool running_ = false;
};
