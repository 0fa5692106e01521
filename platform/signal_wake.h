// The signals the door acts on while it waits (a hang-up, the console's resize) end the
// wait at once, even one that came just before the wait began: each such signal's
// handler sets its flag and then writes a byte into a pipe whose read end the door's
// wait polls with the caller's and the sysop's descriptors. The wait empties the pipe
// when it wakes for it; the flags say what came.
#pragma once

namespace yoxi {

// Makes the pipe (once; both ends close-on-exec and non-blocking, so a child program
// never gets them and a handler never blocks). Called before a handler that wakes is
// installed.
void OpenSignalWake();
// The pipe's read end for the wait to poll; -1 before OpenSignalWake (or when no pipe
// could be made: the waits then end on the signal's interruption alone).
int SignalWakeDescriptor();
// Empties the pipe, once the wait has woken for it.
void TakeSignalWakes();
// For a signal handler, after its flag is set: wakes the wait. Async-signal-safe.
void WakeFromSignal();

}  // namespace yoxi
