#pragma once

// Starts a Windows program of the build the way Explorer or a shortcut
// would, with a show command in its start-up information, and finds its
// windows from the outside, as another program on the desktop sees them.

#include "WindowSearch.h"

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
    std::vector<HWND> found;
    for (HWND hwnd : EnumeratedWindows(EnumWindows)) {
      DWORD owner = 0;
      GetWindowThreadProcessId(hwnd, &owner);
      if (owner == process_.dwProcessId) found.push_back(hwnd);
    }
    return found;
  }

  // The first top-level window of the class (and title, when given).
  HWND Window(const std::string& className, const char* title = nullptr) const {
    for (HWND hwnd : TopLevelWindows()) {
      if (IsWindowOf(hwnd, className.c_str(), title)) return hwnd;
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
