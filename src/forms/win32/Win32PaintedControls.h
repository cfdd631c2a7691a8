#pragma once

#include "Pixmap.h"
#include "Win32Control.h"

#include <string>

// The controls that Windows has no class for, each a small window class of
// ours that draws itself the classic way on WM_PAINT. None of them takes
// the focus. The speed button's code has a file of its own
// (Win32SpeedButton.cpp).
class Win32PaintedControl : public Win32Control {
protected:
  // A window of `windowClass`, one of Register's.
  Win32PaintedControl(Win32Window& window, TNativeControlEvents& events, const wchar_t* windowClass, DWORD style,
                      DWORD exStyle, HWND parent);
  // A class of these windows, registered under `name`; each control
  // registers its own once.
  static const wchar_t* RegisterPainted(const wchar_t* name);
  // Every pixel of the client area.
  virtual void Paint(HDC dc, const RECT& client) const = 0;
  LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
  // Draws a picture into dest, its transparent pixels as the button face,
  // each of its pixels a whole block of screen pixels.
  static void DrawPixmap(HDC dc, const TPixmap& picture, RECT dest);
};

// A bevelled box; in the About box, the parent of the picture and labels.
// Its caption is kept as its window text, not drawn.
class Win32Panel final : public Win32PaintedControl {
public:
  Win32Panel(Win32Window& window, HWND parent, TNativeControlEvents& events);

private:
  static const wchar_t* PanelClass();
  void Paint(HDC dc, const RECT& client) const override;
  LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
};

// A picture on the button face, at its own size or stretched over the box.
class Win32Image final : public Win32PaintedControl {
public:
  Win32Image(Win32Window& window, HWND parent, TNativeControlEvents& events);
  void SetPicture(const TPixmap& picture) override;
  void SetStretch(bool on) override;

private:
  static const wchar_t* ImageClass();
  void Paint(HDC dc, const RECT& client) const override;

  TPixmap picture_;
  bool stretch_ = false;
};

// A push-button face with a picture, pressed with the mouse only and never
// focused; a click fires on release, and only over the button. Its hint is
// a system tooltip that follows the application's hint setting. It has no
// caption: its window text is the name a screen reader reads.
class Win32SpeedButton final : public Win32PaintedControl {
public:
  Win32SpeedButton(Win32Window& window, HWND parent, TNativeControlEvents& events);
  ~Win32SpeedButton() override;

  void SetPicture(const TPixmap& picture) override;
  void SetHint(const std::string& hint) override;
  void SetAccessibleName(const std::string& name) override { SetText(name); }
  void Click() override { events_.NativeClicked(); }

private:
  static const wchar_t* SpeedButtonClass();
  LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
  void Paint(HDC dc, const RECT& client) const override;
  void Press(bool pressed);

  TPixmap picture_;
  HWND tooltip_ = nullptr;
  std::wstring hint_;
  bool pressed_ = false;
};
