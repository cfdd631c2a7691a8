#pragma once

// SIGTERM and SIGHUP, the ways a Linux session asks a program to end. They
// are caught from before main runs until the process is gone, so that the
// program always ends through its ending steps with exit code 0, never by
// the signal. A signal only marks the request and wakes the loop through a
// descriptor; the loop does the ending.
namespace QtEndSignals {

// Becomes readable when an end was requested; -1 when no descriptor could
// be had, in which case a signal ends the process at once, with code 0.
int WakeDescriptor();

// Whether an end was requested; taking it empties the descriptor.
bool Requested();
void Take();

}  // namespace QtEndSignals
