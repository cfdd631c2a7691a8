#include "Startup.h"

#include "AboutBoxUnit.h"
#include "Application.h"
#include "ConfigBoxUnit.h"
#include "MainUnit.h"

// What the taskbar entry and every error box are titled with (made from the
// project's version by the build).
const char ApplicationTitle[] = QUENTRO_TITLE;

void CreateTheWindows() {
  Application->Initialize();
  Application->SetTitle(ApplicationTitle);
  // The first window created becomes the main window.
  Application->CreateForm(MainForm);
  Application->CreateForm(ConfigDialog);
  Application->CreateForm(AboutBox);
}
