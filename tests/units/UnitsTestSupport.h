#pragma once

// Helpers for the window tests that only Qt has, on Qt's offscreen
// platform: the program started as in every backend's tests, waited for in
// QtTest's way, and its widgets reached directly.

#include "StartTheProgram.h"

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
