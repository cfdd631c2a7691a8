#pragma once

#include "Native.h"
#include "Win32MessageTarget.h"

#include <windows.h>

#include <memory>
#include <string>

class Win32Window;

// What every control of a form does the same way on Win32: its place, its
// window text, the keyboard focus (kept by its form, Win32Window), and the
// messages a window of controls gets from them. What a kind of control
// has beyond that is its own class's: the system's controls, subclassed
// (Win32SystemControls), and the ones of ours that draw themselves
// (Win32PaintedControls). It draws nothing and has none of the calls
// that only some kinds have (a tick, a default frame, a picture, a hint).
// ForKind is the one place that looks at the kind.
class Win32Control : public TNativeControl, public Win32MessageTarget<Win32Control> {
public:
  static std::unique_ptr<Win32Control> ForKind(TControlKind kind, Win32Window& window, HWND parent,
                                               TNativeControlEvents& events);

  // What a window that holds controls does with the messages they send it
  // (a click, the colours to draw with): true when the message was one.
  static bool ParentMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);

  void SetBounds(int left, int top, int width, int height) override;
  void SetText(const std::string& text) override;
  std::string Text() const override;
  void SetFocus() override;
  bool HasFocus() const override;
  bool CanFocus() const override { return false; }
  // Screen readers on Windows name a control by its window text, which
  // is the caption or the content of most controls: those keep it.
  void SetAccessibleName(const std::string&) override {}
  TSize TextExtent(int width) const override;
  void Click() override {}

protected:
  Win32Control(Win32Window& window, TNativeControlEvents& events) : window_(window), events_(events) {}
  // The form's font, once the control's window exists.
  void TakeWindowFont();
  // The system colour the control's face is drawn in.
  virtual int FaceColour() const { return COLOR_BTNFACE; }
  virtual LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) = 0;

  Win32Window& window_;
  TNativeControlEvents& events_;

private:
  friend class Win32MessageTarget<Win32Control>;
};
