#pragma once

// Starts a Windows program of the build the way Explorer or a shortcut
// would, with a show command in its start-up information, and finds its
// windows from the outside, as another program on the desktop sees them.

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

// Polls until the condition holds or the time is up.
inline bool WaitFor(const std::function<bool()>& condition, DWORD milliseconds = 10000) {
  const ULONGLONG deadline = GetTickCount64() + milliseconds;
  while (!condition()) {
    if (GetTickCount64() >= deadline) return false;
    Sleep(20);
  }
  return true;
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

class StartedProgram {
public:
  StartedProgram(const std::string& file, WORD showCommand) {
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESHOWWINDOW;
    startup.wShowWindow = showCommand;
    std::string commandLine = file;
    started_ = CreateProcessA(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                              &process_) != FALSE;
  }

  ~StartedProgram() {
    if (!started_) return;
    if (ExitCode(0) == STILL_ACTIVE) TerminateProcess(process_.hProcess, 99);
    CloseHandle(process_.hThread);
    CloseHandle(process_.hProcess);
  }

  StartedProgram(const StartedProgram&) = delete;
  StartedProgram& operator=(const StartedProgram&) = delete;

  bool Started() const { return started_; }

  std::vector<HWND> TopLevelWindows() const {
    struct Search {
      DWORD process;
      std::vector<HWND> found;
    } search{process_.dwProcessId, {}};
    EnumWindows(
        [](HWND hwnd, LPARAM data) -> BOOL {
          auto& search = *reinterpret_cast<Search*>(data);
          DWORD owner = 0;
          GetWindowThreadProcessId(hwnd, &owner);
          if (owner == search.process) search.found.push_back(hwnd);
          return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
  }

  // The first top-level window of the class (and title, when given).
  HWND Window(const std::string& className, const char* title = nullptr) const {
    for (HWND hwnd : TopLevelWindows()) {
      if (ClassOf(hwnd) != className) continue;
      if (title && TextOf(hwnd) != title) continue;
      return hwnd;
    }
    return nullptr;
  }

  // The exit code once the program has ended, STILL_ACTIVE before that.
  DWORD ExitCode(DWORD waitMilliseconds = 15000) const {
    WaitForSingleObject(process_.hProcess, waitMilliseconds);
    DWORD code = STILL_ACTIVE;
    GetExitCodeProcess(process_.hProcess, &code);
    return code;
  }

private:
  PROCESS_INFORMATION process_{};
  bool started_ = false;
};
