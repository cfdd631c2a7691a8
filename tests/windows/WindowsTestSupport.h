#pragma once

// Helpers for the window tests that only Qt has, on Qt's offscreen
// platform: the program's windows built the way the entry block builds
// them, and their widgets reached directly.

#include "AboutBoxUnit.h"
#include "Application.h"
#include "ConfigBoxUnit.h"
#include "MainUnit.h"
#include "StartTheProgram.h"
#include "TestDriver.h"

#include <QApplication>
#include <QWidget>
#include <QtTest>

#include <string>

inline QWidget* WidgetOf(TControl* control) { return dynamic_cast<QWidget*>(&control->Native()); }
inline QWidget* WindowOf(TForm* form) { return dynamic_cast<QWidget*>(&form->NativeWindow()); }

// The program started, waiting until its main window is active.
inline void StartProgram() {
  StartTheProgram();
  QTRY_VERIFY(Application->ActiveForm() == MainForm);
}

inline void EndProgram() {
  Application->Finish();
  TestDriver::SetSystemTimersRunOut(false);
}

// Expiries of the main window's timer, each its own timer event: dropped,
// as the system drops them, while the stopwatch is stopped.
inline void DeliverTimerEvents(int events) {
  for (int i = 0; i < events; ++i) TestDriver::DeliverTimerEvent(*MainForm->Timer1);
}
