#pragma once

// The program started and ended inside a test's own process, the same way
// on every backend and in every test framework: the entry block's steps 1
// to 5, then the main window shown as Run shows it with a normal show
// command. The stopwatch state is the program's static state, so each fresh
// "process" starts it from zero. Waiting for the activation is the caller's,
// in its framework's way.

#include "AboutBoxUnit.h"
#include "Application.h"
#include "ConfigBoxUnit.h"
#include "MainUnit.h"
#include "Startup.h"
#include "TestDriver.h"

// Every window created, none shown yet.
inline void CreateTheForms() {
  ElapsedTime.Reset();
  CreateTheWindows();
}

inline void StartTheProgram() {
  CreateTheForms();
  Application->ShowMainForm(TShowCommand::Normal);
}

// The exit procedure, and a system as it was: timers to give again, the
// primary monitor where the screen is.
inline void EndTheProgram() {
  Application->Finish();
  TestDriver::SetSystemTimersRunOut(false);
  TestDriver::ResetPrimaryScreen();
}

// Expiries of the main window's timer, each its own timer event: dropped,
// as the system drops them, while the stopwatch is stopped.
inline void DeliverTimerEvents(int events) {
  for (int i = 0; i < events; ++i) TestDriver::DeliverTimerEvent(*MainForm->Timer1);
}

// Counts tenths with the stopwatch's own timer events and stops it again,
// so that no real expiry changes the text while a test looks at it. The
// program's own presses leave the focus where it is (in the time box, say).
inline void CountTenths(int tenths) {
  MainForm->StartStopButton->Click();
  DeliverTimerEvents(tenths);
  MainForm->StartStopButton->Click();
}
