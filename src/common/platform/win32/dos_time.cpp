// DOS dates, times and waits on Windows.
#include "common/platform/dos_time.h"

namespace platform {

// Windows: not yet
DosDateTime Now() { return {}; }
// Windows: not yet
DosDateTime LocalDateTime(std::time_t) { return {}; }
// Windows: not yet
std::uint32_t PackDosStamp(const DosDateTime&) { return 0; }
// Windows: not yet
DosDateTime UnpackDosStamp(std::uint32_t) { return {}; }
// Windows: not yet
std::uint32_t NowStamp() { return 0; }
// Windows: not yet
void SetClockForTest(std::optional<std::time_t>) {}
// Windows: not yet
void Delay(unsigned) {}

}  // namespace platform
