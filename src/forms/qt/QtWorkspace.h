#pragma once

#include "Native.h"

#include <QWindow>

#include <cstdint>
#include <optional>
#include <vector>

// Which workspace one of the program's windows is on, as the window manager
// last said, and the program's own requests to move it there. It tells the
// form when the user moved the window (its window menu, a pager), never
// when the window manager did what the program asked. It reads nothing
// itself: the window tells it what the window manager says.
class QtWorkspace {
public:
  explicit QtWorkspace(TNativeWindowEvents& events) : events_(events) {}

  // What the window manager says now of the window (none for a window it
  // does not manage).
  void Told(WId window, std::optional<std::uint32_t> workspace);
  // Asks the window manager to put the window on a workspace: one it
  // manages by asking, one hidden (not yet managed) for its next mapping,
  // which is on the current workspace.
  void Ask(WId window, std::uint32_t workspace, bool managed, std::uint32_t current);
  // The window is hidden: the window manager forgets it.
  void Forget();

private:
  TNativeWindowEvents& events_;
  std::optional<std::uint32_t> known_;   // as last told, since the last showing
  std::vector<std::uint32_t> asked_;     // asked by the program, not yet told, oldest first
};
