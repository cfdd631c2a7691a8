// The yardstick for quentro.exe's start-up under Wine: the least a Win32
// program with one window can do. It registers a class, shows a window
// titled "Bare" and runs the message loop until the window is closed.
// The window takes the main window's designed place and client size, which
// the benchmark reads from the window descriptions and builds it with.

#include <windows.h>

#ifndef DESIGNED_WINDOW
#error "build with -DDESIGNED_WINDOW=left,top,clientWidth,clientHeight"
#endif

namespace {

constexpr int designed[] = {DESIGNED_WINDOW};

LRESULT CALLBACK Procedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_DESTROY) {
    PostQuitMessage(0);
    return 0;
  }
  return DefWindowProcA(hwnd, message, wParam, lParam);
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int show) {
  WNDCLASSA windowClass{};
  windowClass.lpfnWndProc = Procedure;
  windowClass.hInstance = instance;
  windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  windowClass.lpszClassName = "Bare";
  RegisterClassA(&windowClass);
  constexpr DWORD style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU;
  RECT outer{0, 0, designed[2], designed[3]};
  AdjustWindowRect(&outer, style, FALSE);
  HWND window = CreateWindowExA(0, "Bare", "Bare", style, designed[0], designed[1], outer.right - outer.left,
                                outer.bottom - outer.top, nullptr, nullptr, instance, nullptr);
  ShowWindow(window, show);
  MSG msg;
  while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
  return 0;
}
