// SIGINT and SIGTERM while the driver holds a line: caught rather than
// fatal, so that every wait of the driver and of the program ends on them
// and the program can give the line back before it ends.
#pragma once

namespace platform::fossil {

// Starts catching both signals, except one ignored when this is called
// (the caller's choice stands). Calling it again changes nothing.
void CatchStop();
// Puts the signals' earlier handling back. The signal caught stays known.
void ReleaseStop();

// The signal that asked the program to stop since CatchStop; 0 when none.
int StopSignal();
// A descriptor that becomes readable on a stop, for the driver's waits;
// -1 when the signals are not caught.
int StopDescriptor();

// Waits `milliseconds`, or less when a stop comes; false when it did.
bool PauseUnlessStopped(unsigned milliseconds);

}  // namespace platform::fossil
