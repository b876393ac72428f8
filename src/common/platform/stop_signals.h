// The signals that end a run: interrupt, terminate, hang-up and quit. A
// run they end leaves no half-written file; one the caller ignores (nohup,
// trap '' INT) stays ignored, and the run goes on.
#pragma once

namespace platform {

// Installs the handlers, once, for those of the four signals that are not
// ignored at start. A handler removes the new files not yet committed,
// then ends the program as the signal would have.
void InstallStopHandlers();

}  // namespace platform
