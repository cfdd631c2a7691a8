#pragma once

#include "Native.h"

#include <QAbstractNativeEventFilter>
#include <QTimer>
#include <QWindow>

#include <cstdint>
#include <optional>
#include <vector>

struct xcb_connection_t;

// What the window manager says of the program's windows and of the desktop
// they are on, read from the X properties it keeps for them. It watches
// those properties and, once the window manager has done with a command
// (which changes several windows and the root window one property at a
// time), tells each window that watches it to look again. It holds the one
// rule by which the program tells a minimize from the window manager's
// other reasons to hide a window (Showing). It asks the window manager
// for nothing; where the program does not run on X11 it watches nothing.
class QtDesktopState final : public QAbstractNativeEventFilter {
public:
  class TWatcher {
  public:
    virtual void DesktopChanged() = 0;

  protected:
    ~TWatcher() = default;
  };

  QtDesktopState();
  ~QtDesktopState() override;
  QtDesktopState(const QtDesktopState&) = delete;
  QtDesktopState& operator=(const QtDesktopState&) = delete;

  // Whether there is a window manager's word to watch: the program runs on X11.
  bool Watching() const { return connection_ != nullptr; }
  void Watch(TWatcher& watcher);
  void Forget(TWatcher& watcher);

  // How the window manager shows the window: the one rule that tells a
  // minimize and the desktop shown instead from its other reasons to hide a
  // window.
  TWindowShowing Showing(WId window) const;
  // The workspace the window manager has put the window on (AllWorkspaces
  // where it shows it on every one); none for a window it does not manage.
  std::optional<std::uint32_t> Workspace(WId window) const;
  // Whether the window is on the current workspace, or on every one.
  bool OnCurrentWorkspace(WId window) const;
  std::uint32_t CurrentWorkspace() const;
  static constexpr std::uint32_t AllWorkspaces = 0xFFFFFFFF;

  bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

private:
  std::vector<std::uint32_t> Property(std::uint32_t window, std::uint32_t name, std::uint32_t type) const;
  bool HasAtom(std::uint32_t window, std::uint32_t list, std::uint32_t atom) const;
  std::uint32_t RootCardinal(std::uint32_t name) const;
  bool Viewable(std::uint32_t window) const;

  xcb_connection_t* connection_ = nullptr;
  std::uint32_t root_ = 0;
  std::uint32_t wmState_ = 0, netWmState_ = 0, hidden_ = 0, shaded_ = 0, desktop_ = 0;
  std::uint32_t showingDesktop_ = 0, currentDesktop_ = 0, supported_ = 0;
  QTimer settled_;
  std::vector<TWatcher*> watchers_;
};
