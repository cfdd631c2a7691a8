#pragma once

// What the parts of the Win32 backend share: the module, the hidden
// application window that carries the taskbar entry, the program icon, the
// tooltips, and the message pump with the forms' dialog keys. Only the
// backend and its test driver include this.

#include <windows.h>

namespace Win32Backend {

HINSTANCE Instance();

// The application's own window (Win32Application), which owns every form.
HWND ApplicationWindow();
// The taskbar lists the program from the moment its first window shows.
void ShowTaskbarEntry();
HICON ProgramIcon(bool small);

// Minimizes the whole program to its taskbar entry without activating it;
// restoring the entry later shows `window` and activates it.
void MinimizeProgramWithoutActivation(HWND window);

// A form's window became the active one: the one the program comes back
// to when its taskbar entry is restored or activated.
void FormActivated(HWND form);

// While one of these lives, activation that Windows hands around is not
// reported to the forms: a hiding form lets the form layer choose who
// takes over.
class QuietActivation {
public:
  QuietActivation();
  ~QuietActivation();
  QuietActivation(const QuietActivation&) = delete;
  QuietActivation& operator=(const QuietActivation&) = delete;
};
bool ActivationIsQuiet();

// Tooltips follow the application's hint setting and timing.
void AddTooltip(HWND tooltip);
void RemoveTooltip(HWND tooltip);

// Gives a key message to the dialog keys of the form it is meant for,
// before the focused control sees it; true when the form used it.
bool DialogKey(const MSG& msg);
// Handles every message waiting now, as the loop would, and returns.
void ProcessPending();

}  // namespace Win32Backend
