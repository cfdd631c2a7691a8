#pragma once

#include <functional>

// The end of a Linux desktop session as the desktop's session manager
// (XSMP, over ICE) brings it, and ends of the process that come from inside
// a library rather than from the program.
//
// While installed, the program answers the session manager's save request
// at once, asking the user nothing and saving nothing, and asks not to be
// started again at the next login: it keeps no state a restart could bring
// back. The session manager's word that the session ends, and a connection
// to it that breaks, call end, which takes the program through its ending
// steps. An exit() that a library calls while the loop runs ends the
// process at once with the code the library gave, before the exit handlers
// could take the application's objects down from under the loop.
//
// It does not end the program itself, and knows nothing of its windows.
namespace QtSession {

// Once the QApplication exists.
void Install(std::function<void()> end);

// Before the QApplication goes; the handler of a broken connection stays,
// doing nothing from then on.
void Uninstall();

// Around the loop: whether an exit() now comes from inside it.
void SetLooping(bool looping);

}  // namespace QtSession
