#pragma once

#include <QWindow>

#include <cstdint>
#include <string>

struct xcb_connection_t;

// What the Qt backend asks of an X server directly, where Qt has no call
// for it. Every call does nothing when the program does not run on X11.
namespace QtX11 {

// Whether an X display of that name (empty: none named) can be opened.
bool CanOpenDisplay(const std::string& name);

// The X connection the program's windows live on; none off X11.
xcb_connection_t* Connection();
std::uint32_t Atom(xcb_connection_t* connection, const char* name);

// Asks the window manager to leave a window out of the taskbar and the
// pager. Given before the window is mapped, it holds from the mapping on.
void SkipTaskbarAndPager(WId window);

// Gives the keyboard focus to one of the program's own mapped windows at
// once, as a program that has the focus may.
void FocusOwnWindow(WId window);

// Whether the keyboard focus is on one of the program's windows, or on that
// window, as the X server says now; off X11, whether Qt says so.
bool ProgramHasFocus();
bool FocusIsOn(WId window);

// Asks the window manager to keep a mapped window above the others, or to
// stop, whatever set it before: the window manager's own menu sets it
// without the program, and Qt only asks where its own flags change.
void KeepAbove(WId window, bool above);

// Tells the window manager what it may do with a window and what to draw
// on its frame. The main window can be moved, minimized (a taskbar does
// that for the whole program) and closed; its frame carries the title, the
// icon and the close box, and no minimize or maximize box. A dialog can be
// moved and closed; its frame carries the title and the close box only.
// Given before the window is mapped.
void DescribeFrame(WId window, bool dialog);

// Puts a window on a workspace, or on every one (0xFFFFFFFF): one the
// window manager manages by asking it, one it does not manage yet by the
// property it reads when the window is mapped.
void MoveToWorkspace(WId window, std::uint32_t workspace, bool managed);

// Asks the window manager to show again a window it keeps iconic, as
// mapping the window asks it to (ICCCM 4.1.4), whatever Qt thinks of the
// window's state.
void Deiconify(WId window);

}  // namespace QtX11
