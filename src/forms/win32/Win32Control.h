#pragma once

#include "Native.h"
#include "Pixmap.h"

#include <windows.h>

#include <string>

class Win32Window;

// One control of a form on Win32. The edit box, the push buttons, the check
// box and the labels are the system's own controls, subclassed only to
// report the focus; the speed button, the panel and the image are small
// window classes of ours that draw themselves (Win32Painted.cpp).
class Win32Control final : public TNativeControl {
public:
  Win32Control(Win32Window& window, TControlKind kind, HWND parent, TNativeControlEvents& events);
  ~Win32Control() override;

  static void RegisterWindowClasses();
  static Win32Control* FromHandle(HWND hwnd);
  // A WM_COMMAND that a control sent its parent; true when it was a click.
  static bool Command(WPARAM wParam, LPARAM lParam);
  // The colours a control asks its parent for (WM_CTLCOLOR...).
  static HBRUSH Colours(HDC dc, HWND control);

  HWND Handle() const { return hwnd_; }

  void SetBounds(int left, int top, int width, int height) override;
  void SetText(const std::string& text) override;
  std::string Text() const override;
  void SetFocus() override;
  bool HasFocus() const override;
  bool CanFocus() const override;
  void SetDefaultFrame(bool on) override;
  bool DefaultFrame() const override;
  void SetChecked(bool on) override;
  bool Checked() const override;
  void SetStretch(bool on) override;
  void SetWordWrap(bool on) override;
  void SetPicture(const TPixmap& picture) override;
  void SetHint(const std::string& hint) override;
  void SetAccessibleName(const std::string& name) override;
  TSize TextExtent(int width) const override;
  void Click() override;

private:
  static LRESULT CALLBACK Subclassed(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
  static LRESULT CALLBACK Painted(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT HandlePainted(UINT message, WPARAM wParam, LPARAM lParam);
  void Paint(HDC dc) const;
  void PaintSpeedButton(HDC dc, const RECT& client) const;
  void PaintPanel(HDC dc, const RECT& client) const;
  void PaintImage(HDC dc, const RECT& client) const;

  Win32Window& window_;
  TControlKind kind_;
  TNativeControlEvents& events_;
  HWND hwnd_ = nullptr;
  WNDPROC original_ = nullptr;
  HWND tooltip_ = nullptr;
  std::string hint_;
  TPixmap picture_;
  bool stretch_ = false;
  bool wordWrap_ = false;
  bool pressed_ = false;
};
