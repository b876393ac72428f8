// Serial devices and pseudo-terminals: exclusive opening, raw mode, rates.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "common/fossil/fossil_line.h"

namespace platform::fossil {
namespace {

// FOSSIL rate codes 0..7 of function 00h.
constexpr speed_t kRateCodes[8] = {B19200, B38400, B300, B600, B1200, B2400, B4800, B9600};

std::string Failed(int fd, std::string why) {
  if (fd >= 0) ::close(fd);
  return why;
}

}  // namespace

speed_t SpeedOfRateCode(unsigned code) { return kRateCodes[code & 7]; }

bool OpenTerminal(const LineAddress& address, Line& line, std::string& why) {
  const std::string& device = address.device;
  line.lockedSpeed = address.lockedSpeed;

  // Non-blocking, so that opening does not wait for a carrier.
  int fd = ::open(device.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    why = errno == EBUSY ? "in use by another program" : std::strerror(errno);
    return false;
  }
  if (::isatty(fd) != 1) {
    why = Failed(fd, "not a serial line or terminal");
    return false;
  }
  // A program that holds the line with flock, or with exclusive mode (which
  // fails the open above with EBUSY, unless this program is privileged), keeps it.
#ifdef TIOCGEXCL
  int exclusive = 0;
  if (::ioctl(fd, TIOCGEXCL, &exclusive) == 0 && exclusive != 0) {
    why = Failed(fd, "in use by another program");
    return false;
  }
#endif
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    why = Failed(fd, errno == EWOULDBLOCK ? "in use by another program" : std::strerror(errno));
    return false;
  }
  if (::ioctl(fd, TIOCEXCL) != 0 || ::tcgetattr(fd, &line.saved) != 0) {
    why = Failed(fd, std::strerror(errno));
    return false;
  }
  line.fd = fd;
  line.tcp = false;
  line.haveSaved = true;
  if (line.lockedSpeed != 0) {
    termios t = line.saved;
    cfsetispeed(&t, line.lockedSpeed);
    cfsetospeed(&t, line.lockedSpeed);
    ::tcsetattr(fd, TCSANOW, &t);
  }
  return true;
}

termios SettingsFor(const termios& found, std::uint8_t parameters, speed_t lockedSpeed) {
  termios t = found;
  cfmakeraw(&t);
  static constexpr tcflag_t kSizes[4] = {CS5, CS6, CS7, CS8};
  t.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB | PARODD | CSTOPB | CRTSCTS);
  t.c_cflag |= CREAD | CLOCAL | kSizes[parameters & 3];
  if ((parameters & 0x04) != 0) t.c_cflag |= CSTOPB;
  switch ((parameters >> 3) & 3) {
    case 1: t.c_cflag |= PARENB | PARODD; break;
    case 3: t.c_cflag |= PARENB; break;
    default: break;  // 00 and 10: no parity
  }
  t.c_iflag &= ~static_cast<tcflag_t>(IXON | IXOFF | IXANY);
  t.c_cc[VMIN] = 1;
  t.c_cc[VTIME] = 0;
  speed_t speed = lockedSpeed != 0 ? lockedSpeed : SpeedOfRateCode(parameters >> 5);
  cfsetispeed(&t, speed);
  cfsetospeed(&t, speed);
  return t;
}

void ApplyParameters(Line& line, std::uint8_t parameters) {
  if (line.tcp || line.fd < 0 || line.gone) return;
  termios found{};
  if (::tcgetattr(line.fd, &found) != 0) return;
  termios t = SettingsFor(found, parameters, line.lockedSpeed);
  ::tcsetattr(line.fd, TCSANOW, &t);
}

}  // namespace platform::fossil
