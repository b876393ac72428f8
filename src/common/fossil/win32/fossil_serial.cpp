// COM ports behind a FOSSIL port on Windows.
#include "common/fossil/fossil_line.h"

namespace platform::fossil {

// Windows: not yet
bool OpenTerminal(const LineAddress&, Line&, std::string& why) {
  why = "not yet supported on Windows";
  return false;
}
// Windows: not yet
void ApplyParameters(Line&, std::uint8_t) {}
// Windows: not yet
termios SettingsFor(const termios& found, std::uint8_t, speed_t) { return found; }
// Windows: not yet
speed_t SpeedOfRateCode(unsigned) { return 0; }

}  // namespace platform::fossil
