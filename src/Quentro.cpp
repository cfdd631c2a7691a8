// Quentro, a small stopwatch that counts tenths of a second.

#include "AboutBoxUnit.h"
#include "Application.h"
#include "ConfigBoxUnit.h"
#include "MainUnit.h"

int main() {
  return RunProgram([] {
    Application->Initialize();
    Application->SetTitle("Quentro 0.9");
    Application->CreateForm(MainForm);
    Application->CreateForm(ConfigDialog);
    Application->CreateForm(AboutBox);
    Application->Run();
  });
}
