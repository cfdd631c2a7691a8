/*
 * Turns the WM_TIMER messages of a hidden message-only window into calls of a stored function.
 * RegisterWindowClass has to run before a timer is constructed, because the constructor creates
 * its window from that class. The object's address in the window's user data leads Procedure back
 * to the timer.
 */
#include "Win32Timer.h"

#include "Win32Backend.h"

Win32Timer::Win32Timer(std::function<void()> expired) : expired_(std::move(expired)) {
  hwnd_ = CreateWindowExA(0, Win32Backend::TimerClass, "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                          Win32Backend::Instance(), nullptr);
  SetWindowLongPtrA(hwnd_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
}

Win32Timer::~Win32Timer() {
  Stop();
  DestroyWindow(hwnd_);
}

void Win32Timer::RegisterWindowClass() {
  WNDCLASSA windowClass{};
  windowClass.lpfnWndProc = Procedure;
  windowClass.hInstance = Win32Backend::Instance();
  windowClass.lpszClassName = Win32Backend::TimerClass;
  RegisterClassA(&windowClass);
}

bool Win32Timer::Start(int milliseconds) {
  Stop();
  // A zero from SetTimer means failure; running_ then stays false and Stop has nothing to kill.
  running_ = SetTimer(hwnd_, id_, static_cast<UINT>(milliseconds), nullptr) != 0;
  return running_;
}

void Win32Timer::Stop() {
  if (running_) KillTimer(hwnd_, id_);
  running_ = false;
}

LRESULT CALLBACK Win32Timer::Procedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_TIMER) {
    auto* timer = reinterpret_cast<Win32Timer*>(GetWindowLongPtrA(hwnd, GWLP_USERDATA));
    // An expiry already queued when the timer was stopped is not counted.
    if (timer && timer->running_) timer->expired_();
    return 0;
  }
  return DefWindowProcA(hwnd, message, wParam, lParam);
}
