#pragma once

// The seam between the form layer and a windowing toolkit. Everything above
// this line (descriptions, binding, scaling, keyboard rules, activation
// bookkeeping, error texts) is shared; a backend implements these
// interfaces with its native windows and nothing more. Each executable links
// exactly one backend, which defines BackendPlatform(). Every text that
// crosses it (captions, hints, error texts, names) is UTF-8, as the
// descriptions are.

#include "Pixmap.h"

#include <functional>
#include <memory>
#include <string>

struct TPoint {
  int X = 0;
  int Y = 0;
};

struct TSize {
  int Width = 0;
  int Height = 0;
};

struct TRect {
  int Left = 0;
  int Top = 0;
  int Right = 0;
  int Bottom = 0;
};

enum class TNativeKey { Tab, Enter, Escape, Left, Right, Up, Down };

struct TShiftState {
  bool Shift = false;
  bool Ctrl = false;
  bool Alt = false;
  bool Any() const { return Shift || Ctrl || Alt; }
};

enum class TShowCommand { Normal, Maximized, MinimizedWithoutActivation };

enum class TControlKind { Edit, Button, SpeedButton, CheckBox, Panel, Image, Label };

// How the windowing system shows a window that the program shows.
enum class TWindowShowing {
  // On the screen: rolled up to its title bar, or on another workspace,
  // included.
  Normal,
  // Minimized, as a taskbar, the window's frame or its window menu
  // minimizes it.
  Minimized,
  // Hidden while the desktop is shown in its place (a desktop's "Show
  // desktop"), until the desktop shows the windows again.
  DesktopShown,
};

enum class TWindowFrame {
  Single,  // caption bar with the icon and a close box, thin fixed border
  Dialog,  // caption bar with only a close box, dialog border, no icon
};

// What a native window reports to its form. Each call comes from the event
// loop; the form guards it so that no error travels back into the toolkit.
class TNativeWindowEvents {
public:
  virtual void NativeActivated() = 0;
  virtual void NativeCloseRequested() = 0;
  // A key that the focused control did not use. True when the form used it.
  virtual bool NativeKey(TNativeKey key, TShiftState shift) = 0;
  // The focus moved to another control of the window.
  virtual void NativeFocusChanged() = 0;
  // The window became active with no control of its own focused (its first
  // activation): the form gives the focus to one.
  virtual void NativeFocusWanted() = 0;
  // The frame the window manager put around the window became known after
  // it was shown, so the window's outer size may differ from the estimate.
  virtual void NativeFrameKnown() = 0;
  // The windowing system shows the window otherwise now: minimized or
  // brought back from it (by a taskbar, the window's frame or its window
  // menu), or hidden for the desktop, or shown again after it.
  virtual void NativeShowingChanged(TWindowShowing showing) = 0;
  // The windowing system put the window on another workspace, or on all of
  // them, at the user's word (its window menu, a pager); not where the
  // program asked it to (JoinWorkspaceOf).
  virtual void NativeWorkspaceChanged() = 0;
  // The windowing system has put the window on the screen after a showing:
  // what it does with a window it shows (gives it the activation, say) it
  // has done by now.
  virtual void NativeShownOnScreen() = 0;

protected:
  ~TNativeWindowEvents() = default;
};

class TNativeControlEvents {
public:
  virtual void NativeClicked() = 0;

protected:
  ~TNativeControlEvents() = default;
};

class TNativeControl {
public:
  virtual ~TNativeControl() = default;
  virtual void SetBounds(int left, int top, int width, int height) = 0;
  // The caption of a button, check box or label; the text of an edit box.
  virtual void SetText(const std::string& text) = 0;
  virtual std::string Text() const = 0;
  virtual void SetFocus() = 0;
  virtual bool HasFocus() const = 0;
  virtual bool CanFocus() const = 0;
  // Each of these means one thing, and a kind of control that has no such
  // thing ignores it: drawn with the heavy frame of the button Enter
  // presses; ticked; its picture stretched over the whole control; its text
  // broken at word boundaries within its width.
  virtual void SetDefaultFrame(bool) {}
  virtual bool DefaultFrame() const { return false; }
  virtual void SetChecked(bool) {}
  virtual bool Checked() const { return false; }
  virtual void SetStretch(bool) {}
  virtual void SetWordWrap(bool) {}
  // The picture the control shows, read and cut already; its Transparent
  // pixels show the control's face.
  virtual void SetPicture(const TPixmap&) {}
  // The tooltip shown while the pointer rests on the control.
  virtual void SetHint(const std::string&) {}
  // What a screen reader calls the control, where its caption says nothing.
  virtual void SetAccessibleName(const std::string& name) = 0;
  // The size a label needs for its text within the given width.
  virtual TSize TextExtent(int width) const = 0;
  // Presses a button or check box as a mouse click would.
  virtual void Click() = 0;
};

class TNativeWindow {
public:
  virtual ~TNativeWindow() = default;
  virtual void SetCaption(const std::string& caption) = 0;
  // The name the taskbar shows for the program, and its icon.
  virtual void SetTaskbarEntry(const std::string& title, const TPixmap& icon) = 0;
  virtual void SetFrame(TWindowFrame frame) = 0;
  virtual void SetFont(const std::string& name, int pixelHeight) = 0;
  // Height of the text "0" in the window's font, in pixels.
  virtual int TextHeight() const = 0;
  virtual void SetClientSize(int width, int height) = 0;
  // Outer (frame) position on the screen.
  virtual void MoveTo(int left, int top) = 0;
  // Outer size: the client area and the frame around it, as far as known.
  virtual TSize OuterSize() const = 0;
  virtual void ShowNormal() = 0;
  virtual void ShowMaximized() = 0;
  virtual void ShowMinimizedWithoutActivation() = 0;
  // Shown again where it was, not minimized, leaving the activation where
  // it is.
  virtual void ShowInactive() = 0;
  virtual void Hide() = 0;
  virtual bool Visible() const = 0;
  // Whether the window is the active one and has the keyboard focus, as the
  // windowing system says now.
  virtual bool Active() const = 0;
  virtual void BringToFrontAndActivate() = 0;
  virtual void SetStayOnTop(bool on) = 0;
  // Puts the window on the workspace the other window is on, or on every
  // one where the other is on every one; a hidden window goes there when it
  // is shown. Nothing where the windowing system has no workspaces, or
  // keeps a program's windows on one of its own.
  virtual void JoinWorkspaceOf(const TNativeWindow& other) = 0;
  virtual std::unique_ptr<TNativeControl> CreateControl(TControlKind kind, TNativeControl* parent,
                                                        TNativeControlEvents& events) = 0;
};

class TNativeTimer {
public:
  virtual ~TNativeTimer() = default;
  // Starts a fresh period; false when the system has no timer to give.
  virtual bool Start(int milliseconds) = 0;
  virtual void Stop() = 0;
};

class TNativePlatform {
public:
  virtual ~TNativePlatform() = default;
  virtual std::unique_ptr<TNativeWindow> CreateFormWindow(TNativeWindowEvents& events) = 0;
  virtual std::unique_ptr<TNativeTimer> CreateTimer(std::function<void()> expired) = 0;
  virtual void SetHints(bool on, int pauseMilliseconds, int hidePauseMilliseconds) = 0;
  // Runs the event loop until Quit; errors never leave it.
  virtual void RunLoop() = 0;
  virtual void Quit() = 0;
  // end: a request to terminate; it ends the loop through the same path as
  // closing the main window. endNow: the user's session is over and the
  // system will not wait for the loop; it runs the ending steps at once,
  // and the backend leaves the process with exit code 0 right after it.
  virtual void OnEndSession(std::function<void()> end, std::function<void()> endNow) = 0;
  // A stop-icon box with one OK, modal to all of the program's windows.
  virtual void ShowErrorBox(const std::string& caption, const std::string& text) = 0;
  // The primary monitor, in screen pixels. Its top-left corner need not be
  // the screen's: the designed places and the centre of the screen are the
  // primary monitor's.
  virtual TRect PrimaryScreen() const = 0;
  // The part of the primary monitor that windows may cover: the monitor
  // without the taskbar or panels, in screen pixels.
  virtual TRect WorkArea() const = 0;
  virtual int PixelsPerInch() const = 0;
  // How the process was asked to show its first window.
  virtual TShowCommand StartupShowCommand() const = 0;
  virtual std::string ProgramFileName() const = 0;
  // Releases the toolkit before the program returns from main; nothing of
  // the platform is used after it.
  virtual void Shutdown() = 0;
};

// The backend's platform.
TNativePlatform& BackendPlatform();
// The platform the form layer uses: the backend's in a program
// (NativePlatform.cpp); tests may put one of their own around it.
TNativePlatform& NativePlatform();
