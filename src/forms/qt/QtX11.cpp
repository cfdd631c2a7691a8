#include "QtX11.h"

#include <QGuiApplication>

#include <xcb/xcb.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <initializer_list>

namespace QtX11 {

xcb_connection_t* Connection() {
  auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
  return x11 ? x11->connection() : nullptr;
}

std::uint32_t Atom(xcb_connection_t* connection, const char* name) {
  const xcb_intern_atom_cookie_t cookie = xcb_intern_atom(connection, 0, static_cast<uint16_t>(strlen(name)), name);
  xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(connection, cookie, nullptr);
  const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
  free(reply);
  return atom;
}

}  // namespace QtX11

namespace {

using QtX11::Atom;

// A request of the program's own to the window manager, a client message
// to the root window (EWMH), with the data given.
void AskWindowManager(xcb_connection_t* connection, WId window, const char* type,
                      std::initializer_list<std::uint32_t> data) {
  xcb_client_message_event_t message = {};
  message.response_type = XCB_CLIENT_MESSAGE;
  message.format = 32;
  message.window = static_cast<xcb_window_t>(window);
  message.type = Atom(connection, type);
  std::copy(data.begin(), data.end(), message.data.data32);
  const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
  xcb_send_event(connection, 0, root, XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                 reinterpret_cast<const char*>(&message));
  xcb_flush(connection);
}

// Who asks, in the requests to the window manager: the program itself.
constexpr std::uint32_t FromApplication = 1;

// The name the running window manager gives itself on its check window.
std::string WindowManagerName(xcb_connection_t* connection) {
  const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
  const xcb_atom_t check = Atom(connection, "_NET_SUPPORTING_WM_CHECK");
  xcb_get_property_reply_t* reply =
      xcb_get_property_reply(connection, xcb_get_property(connection, 0, root, check, XCB_ATOM_WINDOW, 0, 1), nullptr);
  xcb_window_t manager = XCB_WINDOW_NONE;
  if (reply && xcb_get_property_value_length(reply) == 4)
    manager = *static_cast<xcb_window_t*>(xcb_get_property_value(reply));
  free(reply);
  if (manager == XCB_WINDOW_NONE) return {};
  reply = xcb_get_property_reply(
      connection,
      xcb_get_property(connection, 0, manager, Atom(connection, "_NET_WM_NAME"), Atom(connection, "UTF8_STRING"), 0, 64),
      nullptr);
  std::string name;
  if (reply) name.assign(static_cast<const char*>(xcb_get_property_value(reply)), xcb_get_property_value_length(reply));
  free(reply);
  return name;
}

}  // namespace

namespace QtX11 {

bool CanOpenDisplay(const std::string& name) {
  xcb_connection_t* connection = xcb_connect(name.empty() ? nullptr : name.c_str(), nullptr);
  const bool opened = xcb_connection_has_error(connection) == 0;
  xcb_disconnect(connection);
  return opened;
}

void SkipTaskbarAndPager(WId window) {
  xcb_connection_t* connection = Connection();
  if (!connection) return;
  // The window is not mapped yet, so the state is its own property, which
  // the window manager reads at the mapping and Qt adds its own states to.
  const xcb_atom_t states[] = {Atom(connection, "_NET_WM_STATE_SKIP_TASKBAR"),
                               Atom(connection, "_NET_WM_STATE_SKIP_PAGER")};
  xcb_change_property(connection, XCB_PROP_MODE_REPLACE, static_cast<xcb_window_t>(window),
                      Atom(connection, "_NET_WM_STATE"), XCB_ATOM_ATOM, 32, 2, states);
}

void DescribeFrame(WId window, bool dialog) {
  xcb_connection_t* connection = Connection();
  if (!connection) return;
  // The Motif hints keep what a window manager may do (the functions) apart
  // from what it draws (the decorations); Qt ties a minimize function to a
  // minimize box, and a close box to the window menu, whose box shows the
  // icon. Window managers that draw their boxes from the functions show
  // the main window's minimize box anyway: being minimized from the
  // taskbar matters more.
  enum : std::uint32_t { FunctionsGiven = 1, DecorationsGiven = 2 };
  enum : std::uint32_t { Move = 4, Minimize = 8, Close = 32 };
  enum : std::uint32_t { Border = 2, Title = 8, Menu = 16 };
  const std::uint32_t hints[5] = {FunctionsGiven | DecorationsGiven,
                                  dialog ? Move | Close : Move | Minimize | Close,
                                  dialog ? Border | Title : Border | Title | Menu, 0, 0};
  const xcb_atom_t motif = Atom(connection, "_MOTIF_WM_HINTS");
  xcb_change_property(connection, XCB_PROP_MODE_REPLACE, static_cast<xcb_window_t>(window), motif, motif, 32, 5,
                      hints);
  // KWin offers minimizing on every normal window whatever the hints say,
  // and on no utility window; so to KWin a dialog is a utility window, one
  // the user keeps open beside the main window. Not to the others: mutter
  // and xfwm4 keep utility windows above the other windows of the program,
  // where a main window that stays on top could no longer cover them.
  if (dialog && WindowManagerName(connection) == "KWin") {
    const xcb_atom_t utility = Atom(connection, "_NET_WM_WINDOW_TYPE_UTILITY");
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, static_cast<xcb_window_t>(window),
                        Atom(connection, "_NET_WM_WINDOW_TYPE"), XCB_ATOM_ATOM, 32, 1, &utility);
  }
  xcb_flush(connection);
}

void KeepAbove(WId window, bool above) {
  xcb_connection_t* connection = Connection();
  if (!connection) return;
  enum : std::uint32_t { Remove = 0, Add = 1 };
  AskWindowManager(connection, window, "_NET_WM_STATE",
                   {above ? Add : Remove, Atom(connection, "_NET_WM_STATE_ABOVE"), 0, FromApplication});
}

void MoveToWorkspace(WId window, std::uint32_t workspace, bool managed) {
  xcb_connection_t* connection = Connection();
  if (!connection) return;
  if (managed) {
    AskWindowManager(connection, window, "_NET_WM_DESKTOP", {workspace, FromApplication});
    return;
  }
  xcb_change_property(connection, XCB_PROP_MODE_REPLACE, static_cast<xcb_window_t>(window),
                      Atom(connection, "_NET_WM_DESKTOP"), XCB_ATOM_CARDINAL, 32, 1, &workspace);
  xcb_flush(connection);
}

void Deiconify(WId window) {
  xcb_connection_t* connection = Connection();
  if (!connection) return;
  xcb_map_window(connection, static_cast<xcb_window_t>(window));
  xcb_flush(connection);
}

namespace {

// The window the X server gives the keys to now; 0 off X11.
xcb_window_t FocusedWindow(xcb_connection_t* connection) {
  xcb_get_input_focus_reply_t* reply = xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr);
  const xcb_window_t focus = reply ? reply->focus : xcb_window_t{XCB_WINDOW_NONE};
  free(reply);
  return focus;
}

}  // namespace

bool ProgramHasFocus() {
  xcb_connection_t* connection = Connection();
  if (!connection) return QGuiApplication::focusWindow() != nullptr;
  const xcb_window_t focus = FocusedWindow(connection);
  const QWindowList windows = QGuiApplication::allWindows();
  return std::any_of(windows.begin(), windows.end(),
                     [focus](const QWindow* window) { return window->handle() && window->winId() == focus; });
}

bool FocusIsOn(WId window) {
  xcb_connection_t* connection = Connection();
  if (!connection) {
    const QWindow* focused = QGuiApplication::focusWindow();
    return focused && focused->winId() == window;
  }
  return FocusedWindow(connection) == static_cast<xcb_window_t>(window);
}

void FocusOwnWindow(WId window) {
  xcb_connection_t* connection = Connection();
  if (!connection) return;
  xcb_set_input_focus(connection, XCB_INPUT_FOCUS_PARENT, static_cast<xcb_window_t>(window), XCB_CURRENT_TIME);
  xcb_flush(connection);
}

}  // namespace QtX11
