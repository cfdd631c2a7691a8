#pragma once

// What the entry block does before its loop, for tests that build the
// program's windows in their own process: steps 1 to 5, then the main
// window shown as Run shows it with a normal show command. The stopwatch
// state is the program's static state, so a fresh "process" starts it from
// zero. Waiting for the activation is the caller's, in its toolkit's way.

#include "AboutBoxUnit.h"
#include "Application.h"
#include "ConfigBoxUnit.h"
#include "MainUnit.h"

// Steps 1 to 5: every window created, none shown yet.
inline void CreateTheForms() {
  ElapsedTime.Reset();
  Application->Initialize();
  Application->SetTitle("Quentro 0.9");
  Application->CreateForm(MainForm);
  Application->CreateForm(ConfigDialog);
  Application->CreateForm(AboutBox);
}

inline void StartTheProgram() {
  CreateTheForms();
  Application->ShowMainForm(TShowCommand::Normal);
}
