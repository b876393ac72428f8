// TCP connections behind a FOSSIL port, through Winsock.
#include "common/fossil/fossil_line.h"

namespace platform::fossil {

// Windows: not yet
bool OpenTcp(const LineAddress&, Line&, std::string& why) {
  why = "not yet supported on Windows";
  return false;
}

}  // namespace platform::fossil
