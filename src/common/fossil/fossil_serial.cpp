// Serial devices and pseudo-terminals: exclusive opening, raw mode, rates.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "common/fossil/fossil_line.h"

namespace platform::fossil {
namespace {

struct RateEntry {
  std::uint32_t rate;
  speed_t speed;
};

// Rates under #def guards exist only where termios defines them; elsewhere "@rate" refuses them.
// Zero has no entry, which leaves 0 free to mean "no such rate" and makes "@0" an error.
constexpr RateEntry kRates[] = {
    {50, B50},         {75, B75},         {110, B110},       {134, B134},       {150, B150},
    {200, B200},       {300, B300},       {600, B600},       {1200, B1200},     {1800, B1800},
    {2400, B2400},     {4800, B4800},     {9600, B9600},     {19200, B19200},   {38400, B38400},
#ifdef B57600
    {57600, B57600},
#endif
#ifdef B115200
    {115200, B115200},
#endif
#ifdef B230400
    {230400, B230400},
#endif
#ifdef B460800
    {460800, B460800},
#endif
#ifdef B921600
    {921600, B921600},
#endif
};

// The termios rate for bits per second; 0 for a rate the host cannot set.
speed_t SpeedOfRate(std::uint32_t rate) {
  for (const RateEntry& e : kRates)
    if (e.rate == rate) return e.speed;
  return 0;
}

// The reason arrives as a finished string, built before close() runs, so close() cannot change the
// errno it was made from.
std::string Failed(int fd, std::string why) {
  if (fd >= 0) ::close(fd);
  return why;
}

}  // namespace

bool HostSetsRate(std::uint32_t rate) { return SpeedOfRate(rate) != 0; }

std::string DefaultLineName(std::uint16_t port) { return "/dev/ttyS" + std::to_string(port); }

// The eight rates a code can give all stand in the unguarded part of the table, so the result is
// never 0.
speed_t SpeedOfRateCode(unsigned code) { return SpeedOfRate(RateOfCode(code)); }

// The descriptor stays local until every check has passed; a failure closes it and leaves
// `line.fd` at -1.
bool OpenTerminal(const LineAddress& address, Line& line, std::string& why) {
  const std::string& device = address.device;
  line.lockedSpeed = SpeedOfRate(address.lockedRate);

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
  // Must come before this function sets exclusive mode itself, or it would find its own claim.
  if (::ioctl(fd, TIOCGEXCL, &exclusive) == 0 && exclusive != 0) {
    why = Failed(fd, "in use by another program");
    return false;
  }
#endif
  // Does not wait for another holder, and comes before any change to the line's mode or settings,
  // so a line locked elsewhere keeps both.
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
  // Applied at opening, so the rate holds even if the program never calls function 00h. `saved`
  // was read earlier and still has the rate to put back.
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
  LineFraming framing = FramingOf(parameters);
  // The old bits must go first: the size is a field, not a flag, and CS7 merged into the CS8 that
  // cfmakeraw sets would still read as CS8.
  t.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB | PARODD | CSTOPB | CRTSCTS);
  // Data bits run from 5 to 8, giving indexes 0 to 3. CLOCAL keeps a lost carrier from hanging up
  // the terminal.
  t.c_cflag |= CREAD | CLOCAL | kSizes[framing.dataBits - 5];
  if (framing.stopBits == 2) t.c_cflag |= CSTOPB;
  if (framing.parity == Parity::Odd) t.c_cflag |= PARENB | PARODD;
  if (framing.parity == Parity::Even) t.c_cflag |= PARENB;
  t.c_iflag &= ~static_cast<tcflag_t>(IXON | IXOFF | IXANY);
  t.c_cc[VMIN] = 1;
  t.c_cc[VTIME] = 0;
  // For example, 0xE3 without a lock has rate code 7, so 9600, with 8 data bits, no parity and one
  // stop bit.
  speed_t speed = lockedSpeed != 0 ? lockedSpeed : SpeedOfRateCode(parameters >> 5);
  cfsetispeed(&t, speed);
  cfsetospeed(&t, speed);
  return t;
}

// A TCP line has no such settings and is left alone. Failures are not reported: function 00h
// answers with the port status either way.
void ApplyParameters(Line& line, std::uint8_t parameters) {
  if (line.tcp || line.fd < 0 || line.gone) return;
  termios found{};
  if (::tcgetattr(line.fd, &found) != 0) return;
  termios t = SettingsFor(found, parameters, line.lockedSpeed);
  ::tcsetattr(line.fd, TCSANOW, &t);
}

}  // namespace platform::fossil
