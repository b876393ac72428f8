// A line of this process's own for the FOSSIL targets: a pseudo-terminal
// whose far end the target holds, so that no device of the host is opened.
#pragma once

#include <fcntl.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

#include <cstdint>
#include <span>
#include <string>

namespace fuzzsupport {

struct FarEnd {
  int master = -1;
  // The terminal side stays open here, so that what the far end writes
  // waits on the line between the driver's openings.
  int side = -1;
  std::string path;
};

inline const FarEnd& OwnLine() {
  static const FarEnd far = [] {
    FarEnd f;
    f.master = posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (f.master < 0 || grantpt(f.master) != 0 || unlockpt(f.master) != 0) abort();
    f.path = ptsname(f.master);
    f.side = open(f.path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (f.side < 0) abort();
    termios t{};
    tcgetattr(f.side, &t);
    cfmakeraw(&t);
    tcsetattr(f.side, TCSANOW, &t);
    return f;
  }();
  return far;
}

// Empties the line both ways and puts `bytes` on it as the far end's
// answer, as much of it as the line holds; returns how much that was.
inline std::size_t Prefill(std::span<const std::uint8_t> bytes) {
  const FarEnd& f = OwnLine();
  tcflush(f.side, TCIOFLUSH);
  std::size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = write(f.master, bytes.data() + done, bytes.size() - done);
    if (n <= 0) break;
    done += static_cast<std::size_t>(n);
  }
  return done;
}

}  // namespace fuzzsupport
