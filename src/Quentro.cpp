// Quentro, a small stopwatch that counts tenths of a second.

#include "Application.h"
#include "Startup.h"

int main() {
  return RunProgram([] {
    CreateTheWindows();
    Application->Run();
  });
}
