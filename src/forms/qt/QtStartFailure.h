#pragma once

#include <string_view>

// How a start the system cannot serve ends: with one line on stderr that
// says why, and exit code 1, where Qt would abort (its event dispatcher
// and its platform plugin end the process that way when a descriptor or a
// plugin cannot be had). It does not judge failures after the start: a
// fatal message from a running program is still Qt's to handle.
namespace QtStartFailure {

// The descriptors a start needs at most on the desktops the program runs
// on (the display, the session and accessibility buses, fonts, plugins,
// the event loop's pipes), with room to spare: the count a start is refused
// below, before Qt runs, so that it is refused the same way every time.
inline constexpr int NeededDescriptors = 11;

// Ends the process, as above, unless NeededDescriptors more could be open.
void RequireDescriptors();

// Until Done, a fatal message from Qt ends the start as above.
void Watch();
void Done();

[[noreturn]] void Fail(std::string_view reason);

}  // namespace QtStartFailure
