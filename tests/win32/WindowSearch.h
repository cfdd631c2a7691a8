#pragma once

// Windows found the way a screen reader or another program finds them:
// whatever one of the system's window enumerations hands out, told apart
// by class name and text. Knows nothing of the program's own objects.

#include <windows.h>

#include <string>
#include <vector>

// Every window an enumeration hands out, in its order. The enumeration is
// given as a callable taking the callback and its datum, so that one
// collector serves EnumWindows, EnumChildWindows and EnumThreadWindows.
template <class Enumerate>
std::vector<HWND> EnumeratedWindows(Enumerate enumerate) {
  std::vector<HWND> found;
  enumerate(
      [](HWND hwnd, LPARAM data) -> BOOL {
        reinterpret_cast<std::vector<HWND>*>(data)->push_back(hwnd);
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&found));
  return found;
}

inline std::string ClassOf(HWND hwnd) {
  char name[64] = {};
  GetClassNameA(hwnd, name, sizeof name);
  return name;
}

// WM_GETTEXT, which the system carries across processes, unlike
// GetWindowText for another program's controls.
inline std::string TextOf(HWND hwnd) {
  char text[512] = {};
  DWORD_PTR copied = 0;
  if (!SendMessageTimeoutA(hwnd, WM_GETTEXT, sizeof text, reinterpret_cast<LPARAM>(text), SMTO_ABORTIFHUNG, 5000,
                           &copied)) {
    return "<no answer>";
  }
  return text;
}

// Class names compare as Windows compares them, ignoring case; a null
// text matches any.
inline bool IsWindowOf(HWND hwnd, const char* className, const char* text = nullptr) {
  return lstrcmpiA(ClassOf(hwnd).c_str(), className) == 0 && (!text || TextOf(hwnd) == text);
}
