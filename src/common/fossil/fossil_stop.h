// SIGINT and SIGTERM while the driver holds a line (on Windows Ctrl-C,
// Ctrl-Break and the console's close): caught rather than fatal, so that
// every wait of the driver and of the program ends on them and the program
// can give the line back before it ends.
#pragma once

#include <cstdint>

namespace platform::fossil {

// Starts catching them, except one ignored when this is called (the
// caller's choice stands). Calling it again changes nothing.
void CatchStop();
// Puts their earlier handling back. The stop caught stays known.
void ReleaseStop();

// The signal that asked the program to stop since CatchStop; 0 when none.
// On Windows Ctrl-C and Ctrl-Break count as SIGINT, the console's close,
// logoff and shutdown as SIGTERM.
int StopSignal();
#ifdef _WIN32
// An event (a HANDLE) that is set on a stop, for the driver's waits; 0
// when the stops are not caught.
std::intptr_t StopEvent();
#else
// A descriptor that becomes readable on a stop, for the driver's waits;
// -1 when the signals are not caught.
int StopDescriptor();
#endif

// Waits `milliseconds`, or less when a stop comes; false when it did.
bool PauseUnlessStopped(unsigned milliseconds);

}  // namespace platform::fossil
