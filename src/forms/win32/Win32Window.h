#pragma once

#include "Native.h"
#include "Win32MessageTarget.h"

#include <windows.h>

// A form's top-level window on Win32. It turns the window messages the form
// cares about (activation, the close request, focus moving between its
// controls) into the form's native events, remembers which control had the
// focus so that the next activation gives it back, and colours its
// controls. The dialog keys themselves are the form layer's; the message
// pump hands them over (Win32Backend::DialogKey).
class Win32Window final : public TNativeWindow, public Win32MessageTarget<Win32Window> {
public:
  explicit Win32Window(TNativeWindowEvents& events);
  ~Win32Window() override;

  // The form behind a window, if it is one: the pump sees the system's
  // message boxes and tooltips too.
  static Win32Window* FromHandle(HWND hwnd);
  HFONT Font() const { return font_; }
  TNativeWindowEvents& Events() const { return events_; }

  // A control of this window gained or lost the keyboard focus.
  void ControlFocusChanged(HWND control, bool gained);
  HWND FocusedControl() const { return focus_; }
  void FocusControl(HWND control);

  void SetCaption(const std::string& caption) override;
  void SetTaskbarEntry(const std::string& title, const TPixmap& icon) override;
  void SetFrame(TWindowFrame frame) override;
  void SetFont(const std::string& name, int pixelHeight) override;
  int TextHeight() const override;
  void SetClientSize(int width, int height) override;
  void MoveTo(int left, int top) override;
  TSize OuterSize() const override;
  void ShowNormal() override;
  void ShowMaximized() override;
  void ShowMinimizedWithoutActivation() override;
  void ShowInactive() override;
  void Hide() override;
  bool Visible() const override;
  bool Active() const override;
  void BringToFrontAndActivate() override;
  void SetStayOnTop(bool on) override;
  void JoinWorkspaceOf(const TNativeWindow& other) override;
  std::unique_ptr<TNativeControl> CreateControl(TControlKind kind, TNativeControl* parent,
                                                TNativeControlEvents& events) override;

private:
  friend class Win32MessageTarget<Win32Window>;
  static const wchar_t* WindowClass();
  LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);
  void ApplySize();

  TNativeWindowEvents& events_;
  HWND focus_ = nullptr;
  HFONT font_ = nullptr;
  int clientWidth_ = 0;
  int clientHeight_ = 0;
};
