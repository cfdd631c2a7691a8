#pragma once

// What the user should see of AlwaysOnTop, as the Configure dialog leaves
// it: the box as the user ticks it, the main window's style as the last OK
// applied it. The one statement of that rule for the tests that check the
// program against it (the long random run, the dialog's behaviour on both
// backends); it knows nothing of the forms and drives nothing.
struct TConfigureModel {
  bool Shown = false;
  bool BoxTicked = false;
  bool StaysOnTop = false;

  void Open() { Shown = true; }
  void Tick() { BoxTicked = !BoxTicked; }
  // OK applies the box.
  void Ok() {
    StaysOnTop = BoxTicked;
    Shown = false;
  }
  // Every other way out (Cancel, Escape, the close box) leaves the style as
  // it was, and the box as the user left it, for the next OK to apply.
  void Leave() { Shown = false; }
};
