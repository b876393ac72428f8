// One host line behind a FOSSIL port on Windows.
#include "common/fossil/fossil_line.h"

namespace platform::fossil {

// Windows: not yet
std::string LineNameOf(std::uint16_t) { return {}; }
// Windows: not yet
std::string LineOriginOf(std::uint16_t) { return {}; }
// Windows: not yet
bool OpenLine(const std::string&, Line&, std::string& why) {
  why = "not yet supported on Windows";
  return false;
}
// Windows: not yet
void SetSendWaitForTest(int) {}
// Windows: not yet
bool SendByte(Line&, std::uint8_t) { return false; }
// Windows: not yet
void TakeReceived(Line&) {}
// Windows: not yet
bool DataWaiting(const Line&) { return false; }
// Windows: not yet
bool WaitForByte(Line&) { return false; }
// Windows: not yet
std::uint8_t NextByte(Line&) { return 0; }
// Windows: not yet
bool CarrierDetected(const Line&) { return false; }
// Windows: not yet
void CloseLine(Line&) {}
// Windows: not yet
void DropLine(Line&) {}

}  // namespace platform::fossil
