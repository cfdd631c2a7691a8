#pragma once

#include "Win32Control.h"

// The controls Windows draws itself: the edit box, the push button, the
// check box and the label. Each is the system's own window, subclassed
// only to tell its form where the focus is; everything else (drawing,
// keys, the mouse) stays the system's.
class Win32SystemControl : public Win32Control {
public:
  // The edit box and the buttons take the focus while they are enabled
  // and shown.
  bool CanFocus() const override;

protected:
  Win32SystemControl(Win32Window& window, TNativeControlEvents& events, const wchar_t* systemClass, DWORD style,
                     DWORD exStyle, HWND parent);
  LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
};

// Read-only: the display of the time, selectable and copyable.
class Win32Edit final : public Win32SystemControl {
public:
  Win32Edit(Win32Window& window, HWND parent, TNativeControlEvents& events);

private:
  // A read-only edit box would be grey; ours shows the time on white.
  int FaceColour() const override { return COLOR_WINDOW; }
  LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
};

class Win32Button final : public Win32SystemControl {
public:
  Win32Button(Win32Window& window, HWND parent, TNativeControlEvents& events);
  void SetDefaultFrame(bool on) override;
  bool DefaultFrame() const override;
  // A press from the program, as a button's Click method is: the handler
  // runs, and the focus stays where it is.
  void Click() override { events_.NativeClicked(); }
};

class Win32CheckBox final : public Win32SystemControl {
public:
  Win32CheckBox(Win32Window& window, HWND parent, TNativeControlEvents& events);
  void SetChecked(bool on) override;
  bool Checked() const override;
  void Click() override;
};

// Its size follows its text, on one line or broken at words.
class Win32Label final : public Win32SystemControl {
public:
  Win32Label(Win32Window& window, HWND parent, TNativeControlEvents& events);
  bool CanFocus() const override { return false; }
  void SetWordWrap(bool on) override;
  TSize TextExtent(int width) const override;

private:
  bool wordWrap_ = false;
};
