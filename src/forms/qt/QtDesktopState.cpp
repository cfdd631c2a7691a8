#include "QtDesktopState.h"

#include "QtX11.h"

#include <QCoreApplication>

#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>

QtDesktopState::QtDesktopState() {
  connection_ = QtX11::Connection();
  if (!connection_) return;
  root_ = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data->root;
  wmState_ = QtX11::Atom(connection_, "WM_STATE");
  netWmState_ = QtX11::Atom(connection_, "_NET_WM_STATE");
  hidden_ = QtX11::Atom(connection_, "_NET_WM_STATE_HIDDEN");
  shaded_ = QtX11::Atom(connection_, "_NET_WM_STATE_SHADED");
  desktop_ = QtX11::Atom(connection_, "_NET_WM_DESKTOP");
  showingDesktop_ = QtX11::Atom(connection_, "_NET_SHOWING_DESKTOP");
  currentDesktop_ = QtX11::Atom(connection_, "_NET_CURRENT_DESKTOP");
  supported_ = QtX11::Atom(connection_, "_NET_SUPPORTED");
  // The program's own windows tell of their properties' changes (Qt asks
  // for that); the root window, which tells of the desktop's, is asked too.
  xcb_get_window_attributes_reply_t* attributes =
      xcb_get_window_attributes_reply(connection_, xcb_get_window_attributes(connection_, root_), nullptr);
  if (attributes && !(attributes->your_event_mask & XCB_EVENT_MASK_PROPERTY_CHANGE)) {
    const std::uint32_t mask = attributes->your_event_mask | XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_change_window_attributes(connection_, root_, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(connection_);
  }
  free(attributes);
  // A window manager's command changes one property at a time, of several
  // windows and of the root window (leaving "Show desktop" by activating
  // one window, openbox minimizes the others before it says it shows the
  // desktop no more; xfwm4 hides the windows before it says it shows the
  // desktop): the windows look again once it has been quiet for a moment.
  // Measured, one command's changes come within 25 ms; no user gives two
  // commands within a tenth of a second.
  settled_.setSingleShot(true);
  settled_.setInterval(100);
  QObject::connect(&settled_, &QTimer::timeout, [this] {
    for (TWatcher* watcher : std::vector<TWatcher*>(watchers_)) watcher->DesktopChanged();
  });
  QCoreApplication::instance()->installNativeEventFilter(this);
}

QtDesktopState::~QtDesktopState() {
  if (connection_ && QCoreApplication::instance()) QCoreApplication::instance()->removeNativeEventFilter(this);
}

void QtDesktopState::Watch(TWatcher& watcher) { watchers_.push_back(&watcher); }

void QtDesktopState::Forget(TWatcher& watcher) {
  watchers_.erase(std::remove(watchers_.begin(), watchers_.end(), &watcher), watchers_.end());
}

bool QtDesktopState::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) {
  if (eventType != "xcb_generic_event_t") return false;
  const auto* event = static_cast<const xcb_generic_event_t*>(message);
  if ((event->response_type & 0x7F) != XCB_PROPERTY_NOTIFY) return false;
  const xcb_atom_t atom = reinterpret_cast<const xcb_property_notify_event_t*>(event)->atom;
  if (atom == wmState_ || atom == netWmState_ || atom == desktop_ || atom == showingDesktop_ ||
      atom == currentDesktop_)
    settled_.start();
  return false;
}

std::vector<std::uint32_t> QtDesktopState::Property(std::uint32_t window, std::uint32_t name,
                                                     std::uint32_t type) const {
  std::vector<std::uint32_t> values;
  xcb_get_property_reply_t* reply =
      xcb_get_property_reply(connection_, xcb_get_property(connection_, 0, window, name, type, 0, 1024), nullptr);
  if (reply && reply->format == 32) {
    const auto* data = static_cast<const std::uint32_t*>(xcb_get_property_value(reply));
    values.assign(data, data + xcb_get_property_value_length(reply) / 4);
  }
  free(reply);
  return values;
}

bool QtDesktopState::HasAtom(std::uint32_t window, std::uint32_t list, std::uint32_t atom) const {
  const std::vector<std::uint32_t> atoms = Property(window, list, XCB_ATOM_ATOM);
  return std::find(atoms.begin(), atoms.end(), atom) != atoms.end();
}

std::uint32_t QtDesktopState::RootCardinal(std::uint32_t name) const {
  const std::vector<std::uint32_t> value = Property(root_, name, XCB_ATOM_CARDINAL);
  return value.empty() ? 0 : value[0];
}

std::optional<std::uint32_t> QtDesktopState::Workspace(WId window) const {
  if (!connection_) return std::nullopt;
  const std::vector<std::uint32_t> value = Property(static_cast<std::uint32_t>(window), desktop_, XCB_ATOM_CARDINAL);
  if (value.empty()) return std::nullopt;
  return value[0];
}

// The rule. Window managers set a window Iconic (ICCCM's WM_STATE) for more
// than a minimize: openbox and KWin a shaded one, openbox, KWin and mutter
// one on another workspace, mutter, xfwm4 and KWin 6 every window of the
// current workspace they hide while they show the desktop. Showing the
// desktop they say on the root window (_NET_SHOWING_DESKTOP), and hide the
// windows then each in a way of its own (openbox unmaps their frames and
// keeps them Normal, xfwm4 minimizes those of every workspace); a window
// on another workspace is hidden by that, not for the desktop. Otherwise
// only a minimize adds _NET_WM_STATE_HIDDEN to Iconic (mutter hides a
// shaded window too, but keeps it Normal). A window manager that knows no
// HIDDEN has only Iconic to tell, and then shading and the other
// workspaces are what it means besides.
TWindowShowing QtDesktopState::Showing(WId window) const {
  if (!connection_) return TWindowShowing::Normal;
  const auto id = static_cast<std::uint32_t>(window);
  enum : std::uint32_t { Iconic = 3 };
  const std::vector<std::uint32_t> state = Property(id, wmState_, XCB_ATOM_ANY);
  const bool iconic = !state.empty() && state[0] == Iconic;
  const bool here = OnCurrentWorkspace(window);
  const bool knowsHidden = HasAtom(root_, supported_, hidden_);
  const bool minimized = knowsHidden ? iconic && HasAtom(id, netWmState_, hidden_)
                                     : iconic && here && !HasAtom(id, netWmState_, shaded_);
  if (RootCardinal(showingDesktop_) && (minimized || (here && (iconic || !Viewable(id)))))
    return TWindowShowing::DesktopShown;
  return minimized ? TWindowShowing::Minimized : TWindowShowing::Normal;
}

std::uint32_t QtDesktopState::CurrentWorkspace() const { return connection_ ? RootCardinal(currentDesktop_) : 0; }

bool QtDesktopState::OnCurrentWorkspace(WId window) const {
  const std::optional<std::uint32_t> workspace = Workspace(window);
  return !workspace || *workspace == AllWorkspaces || *workspace == RootCardinal(currentDesktop_);
}

bool QtDesktopState::Viewable(std::uint32_t window) const {
  xcb_get_window_attributes_reply_t* attributes =
      xcb_get_window_attributes_reply(connection_, xcb_get_window_attributes(connection_, window), nullptr);
  const bool viewable = attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE;
  free(attributes);
  return viewable;
}
