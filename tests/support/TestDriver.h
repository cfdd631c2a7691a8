#pragma once

// Input for tests, given to the windows the way the windowing system gives
// it: a click is a mouse press and release over the control, a key goes to
// the focused control of a form (and from there to the form's dialog keys),
// a timer event arrives as the timer's own expiry and is dropped like one
// when the timer is not running. Each backend implements it with its real
// input messages, so one test source checks both. Programs never link it.
//
// It is not a way to reach into a backend: what a test may ask of the
// system itself is only which window is active, which is top-most and
// where a window stands.

#include "Native.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class TControl;
class TForm;
class TTimer;

namespace TestDriver {

// C is the letter, as in Ctrl+C.
enum class TTestKey { Tab, Enter, Escape, Space, Left, Right, Up, Down, Home, End, C };

void Click(TControl& control);
// A click in two halves: the button pressed over the middle of the control
// and held there, and let go there later, with anything else in between.
void MouseDown(TControl& control);
void MouseUp(TControl& control);
void PressKey(TForm& form, TTestKey key, TShiftState shift = {});
// A press of a key in two halves, held down meanwhile.
void KeyDown(TForm& form, TTestKey key);
void KeyUp(TForm& form, TTestKey key);
// What the system's clipboard holds as text; putting some there.
std::string ClipboardText();
void SetClipboardText(const std::string& text);
void DeliverTimerEvent(TTimer& timer);
// From now on, until told otherwise, the system has no timer left to give.
void SetSystemTimersRunOut(bool runOut);
// From now on, until reset, the primary monitor of the screen's size lies
// with its top-left corner there (a laptop's panel right of a larger
// monitor, say), its work area moved with it.
void SetPrimaryScreenAt(TPoint topLeft);
void ResetPrimaryScreen();
// The window's close box, or the system menu's Close.
void Close(TForm& form);

// Handles events until the condition holds or the time is up; returns
// whether it holds.
bool WaitUntil(const std::function<bool()>& condition, int milliseconds = 3000);
// Handles events for a while, for things that must not happen.
void ProcessEvents(int milliseconds);

// What the system says of a form's window.
bool IsActiveWindow(const TForm& form);
bool IsTopMost(const TForm& form);
// The outer (frame) position on the screen.
TPoint WindowPosition(const TForm& form);

struct TErrorBox {
  std::string Caption;
  std::string Text;
  bool StopIcon = false;
  int Buttons = 0;
  bool ModalToTheForms = false;  // every shown form refuses input meanwhile
};

// Answers every error box that appears while it lives, with its OK, and
// records what each one showed, so that no test leaves a box waiting.
class TErrorBoxAnswerer {
public:
  TErrorBoxAnswerer();
  ~TErrorBoxAnswerer();
  TErrorBoxAnswerer(const TErrorBoxAnswerer&) = delete;
  TErrorBoxAnswerer& operator=(const TErrorBoxAnswerer&) = delete;

  const std::vector<TErrorBox>& Seen() const;

  struct TState;

private:
  std::unique_ptr<TState> state_;
};

}  // namespace TestDriver
