#pragma once

#include "Exceptions.h"
#include "Win32Text.h"

#include <windows.h>

#include <iterator>
#include <string>

// The one window procedure of the backend. A class T that derives from
// Win32MessageTarget<T> and has a member HandleMessage(UINT, WPARAM,
// LPARAM) gets the messages of its window there: a window class of ours
// (Register, Create) from WM_NCCREATE on, a system control (CreateSubclassed)
// from the moment it is made. What T does not handle it passes on with
// DefaultMessage: to DefWindowProc, or to the system control's own
// procedure. The object is found from its window through GWLP_USERDATA,
// which nothing else of ours uses.
//
// It does not decide what a window is for, nor create or paint anything
// beyond the window itself; and a T whose window may outlive it (the
// application window, which lasts as long as the process) calls Release.
// A class or window the system refuses raises EOutOfResources with the
// system's reason, as any other resource that cannot be had.
template <typename T>
class Win32MessageTarget {
public:
  HWND Handle() const { return hwnd_; }

  // The object behind a window of T's; null for a window that has none.
  static T* FromHandle(HWND hwnd) {
    return hwnd ? reinterpret_cast<T*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA)) : nullptr;
  }

  Win32MessageTarget(const Win32MessageTarget&) = delete;
  Win32MessageTarget& operator=(const Win32MessageTarget&) = delete;

protected:
  Win32MessageTarget() = default;
  ~Win32MessageTarget() { Destroy(); }

  // Registers a window class whose windows report to T, and returns its
  // name: a class keeps the name in a static, so that it registers once.
  static const wchar_t* Register(const wchar_t* name, UINT style = 0, HCURSOR cursor = nullptr,
                              HBRUSH background = nullptr) {
    WNDCLASSW windowClass{};
    windowClass.style = style;
    windowClass.lpfnWndProc = &Procedure;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.hCursor = cursor;
    windowClass.hbrBackground = background;
    windowClass.lpszClassName = name;
    if (!RegisterClassW(&windowClass)) Refused("window class", name);
    return name;
  }

  // A window of a class registered above. Its messages arrive while it is
  // being made, so T must be able to take them by then.
  void Create(const wchar_t* className, DWORD exStyle, DWORD style, HWND parent, int left = 0, int top = 0) {
    if (!CreateWindowExW(exStyle, className, L"", style, left, top, 0, 0, parent, nullptr, GetModuleHandleW(nullptr),
                         static_cast<T*>(this)))
      Refused("window", className);
  }

  // One of the system's controls, its messages passing through T first.
  void CreateSubclassed(const wchar_t* systemClass, DWORD exStyle, DWORD style, HWND parent) {
    hwnd_ = CreateWindowExW(exStyle, systemClass, L"", style, 0, 0, 0, 0, parent, nullptr,
                            GetModuleHandleW(nullptr), nullptr);
    if (!hwnd_) Refused("window", systemClass);
    SetWindowLongPtrW(hwnd_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(static_cast<T*>(this)));
    original_ = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(hwnd_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&Procedure)));
  }

  LRESULT DefaultMessage(UINT message, WPARAM wParam, LPARAM lParam) const {
    return original_ ? CallWindowProcW(original_, hwnd_, message, wParam, lParam)
                     : DefWindowProcW(hwnd_, message, wParam, lParam);
  }

  // No message reaches T from here on; the window stays.
  void Release() {
    if (!hwnd_) return;
    if (original_) SetWindowLongPtrW(hwnd_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(original_));
    SetWindowLongPtrW(hwnd_, GWLP_USERDATA, 0);
    hwnd_ = nullptr;
    original_ = nullptr;
  }

  // The window goes, and what it hears while it goes no longer reaches T,
  // which may already be half taken apart.
  void Destroy() {
    const HWND hwnd = hwnd_;
    Release();
    if (hwnd) DestroyWindow(hwnd);
  }

private:
  [[noreturn]] static void Refused(const char* what, const wchar_t* name) {
    const DWORD error = GetLastError();
    wchar_t reason[256] = L"";
    FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, error, 0, reason,
                   static_cast<DWORD>(std::size(reason)), nullptr);
    std::string message =
        std::string("Cannot create the ") + what + " " + Win32Text::Utf8(name) + ": " + Win32Text::Utf8(reason);
    while (!message.empty() && (message.back() == '\n' || message.back() == '\r' || message.back() == ' '))
      message.pop_back();
    throw EOutOfResources(message);
  }

  static LRESULT CALLBACK Procedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
      T* created = static_cast<T*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
      static_cast<Win32MessageTarget*>(created)->hwnd_ = hwnd;
      SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(created));
    }
    T* target = FromHandle(hwnd);
    if (!target) return DefWindowProcW(hwnd, message, wParam, lParam);
    const LRESULT result = target->HandleMessage(message, wParam, lParam);
    // Gone with its parent: the object lives on without a window.
    if (message == WM_NCDESTROY) static_cast<Win32MessageTarget*>(target)->Release();
    return result;
  }

  HWND hwnd_ = nullptr;
  WNDPROC original_ = nullptr;
};
