#pragma once

#include <exception>
#include <string>

// How errors read when they are shown to the user. No toolkit here: every
// backend shows these texts in its own message boxes.

// The message of any error: what() for std::exception, "Out of memory" for a
// failed allocation.
std::string MessageOf(const std::exception& error);

// The text of an error box: the message with a period added when its last
// character sorts after "." (so "Done." gets none, "Not enough timers
// available" gets one).
std::string WithPeriod(std::string message);

// The kind of an error as a reader knows it, such as "EOutOfResources".
std::string KindOf(const std::exception& error);

// The text of the box shown when start-up fails before the message loop:
// the error's kind, the program's file name, a code address and the message.
std::string ApplicationErrorText(const std::exception& error, const std::string& programFile,
                                 const void* codeAddress);
