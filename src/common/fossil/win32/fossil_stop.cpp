// Ctrl-C and Ctrl-Break while the driver holds a line, on Windows.
#include "common/fossil/fossil_stop.h"

namespace platform::fossil {

// Windows: not yet
void CatchStop() {}
// Windows: not yet
void ReleaseStop() {}
// Windows: not yet
int StopSignal() { return 0; }
// Windows: not yet
int StopDescriptor() { return -1; }
// Windows: not yet
bool PauseUnlessStopped(unsigned) { return false; }

}  // namespace platform::fossil
