#include "QtWorkspace.h"

#include "QtDesktopState.h"
#include "QtX11.h"

#include <algorithm>

void QtWorkspace::Told(WId window, std::optional<std::uint32_t> workspace) {
  if (!workspace) return;
  // What the program asked for, done: the window manager may do two of its
  // requests before the window is looked at again, and be seen to do only
  // the last.
  const auto asked = std::find(asked_.begin(), asked_.end(), *workspace);
  const bool ours = asked != asked_.end();
  if (ours) asked_.erase(asked_.begin(), asked + 1);
  if (workspace == known_) return;
  // The first word after a showing is where the window manager put the
  // window (the current workspace, or where the program asked); from then
  // on a change the program did not ask for is the user's, and what the
  // program asked before is gone by it.
  const bool first = !known_;
  known_ = workspace;
  if (first && !ours && !asked_.empty()) {
    // Asked before the mapping for every workspace (see Ask): asked again
    // now that the window manager manages the window.
    QtX11::MoveToWorkspace(window, asked_.back(), true);
    return;
  }
  if (first || ours) return;
  asked_.clear();
  events_.NativeWorkspaceChanged();
}

void QtWorkspace::Ask(WId window, std::uint32_t workspace, bool managed, std::uint32_t current) {
  asked_.push_back(workspace);
  // xfwm4 takes "every workspace" from the property it reads at the mapping
  // for its last one, and neither shows nor activates the window there: a
  // hidden window goes to the current one first, and to every one once the
  // window manager manages it (Told).
  const bool everyWorkspace = workspace == QtDesktopState::AllWorkspaces;
  QtX11::MoveToWorkspace(window, !managed && everyWorkspace ? current : workspace, managed);
}

void QtWorkspace::Forget() {
  known_.reset();
  asked_.clear();
}
