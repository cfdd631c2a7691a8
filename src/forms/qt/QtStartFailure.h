#pragma once

#include <string_view>

// How a start the system cannot serve ends: with one line on stderr that
// says why, and exit code 1, where Qt would abort (its event dispatcher
// and its platform plugin end the process that way when a descriptor or a
// plugin cannot be had). Whether the system could serve the start is told
// by what failed, not guessed beforehand: a start that gets all it asks
// for goes on, however few descriptors were left. It does not judge
// failures after the start: a fatal message from a running program is
// still Qt's to handle.
namespace QtStartFailure {

// Until Done, a fatal message from Qt ends the start as above; and what
// the start writes to stderr besides (Qt's warnings, a library's own
// complaints) waits, so that a start that fails says only its one line,
// and one that goes on says it all at Done.
void Watch();
void Done();

// Whether the call that failed with failedWith (its errno) failed for want
// of descriptors: of the heldAtOnce it needed at the same time, one could
// not be had.
bool OutOfDescriptors(int failedWith, int heldAtOnce = 1);
[[noreturn]] void FailForWantOfDescriptors();

[[noreturn]] void Fail(std::string_view reason);

}  // namespace QtStartFailure
