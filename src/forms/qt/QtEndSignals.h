#pragma once

// SIGTERM and SIGHUP, the ways a Linux session asks a program to end. They
// are caught from before main runs until the process is gone, so that the
// program always ends through its ending steps with exit code 0, never by
// the signal. A signal only marks the request and wakes the loop through a
// descriptor; the loop does the ending.
namespace QtEndSignals {

// The descriptor that becomes readable when an end is requested, made at
// the first call: once the toolkit has started, so that it takes nothing
// from what the start needs. Until then a request is only marked, and the
// start asks Requested() before it waits. -1 when none could be had: a
// signal then ends the process at once, with code 0.
int WakeDescriptor();

// Whether an end was requested; taking it empties the descriptor.
bool Requested();
void Take();

}  // namespace QtEndSignals
