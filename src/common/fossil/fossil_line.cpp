// Sending to and receiving from the line behind a FOSSIL port, and the
// environment that names it.
#include "common/fossil/fossil_line.h"

#include "common/fossil/fossil_stop.h"

#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <ctime>

namespace platform::fossil {
namespace {

bool WouldBlock(int error) { return error == EAGAIN || error == EWOULDBLOCK; }

}  // namespace

std::optional<std::string> HostVariable(const std::string& name) {
  const char* v = std::getenv(name.c_str());
  if (v == nullptr || *v == '\0') return std::nullopt;
  return std::string(v);
}

bool SendByte(Line& line, std::uint8_t byte) {
  if (line.fd < 0 || line.gone || line.stuck) return false;
  // One wait for the whole line, not one per byte: a line that took
  // nothing for that long is not waited for again.
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  long long until = now.tv_sec * 1000LL + now.tv_nsec / 1000000 + SendWaitMs();
  for (;;) {
    if (StopSignal() != 0) return false;
    ssize_t n = line.tcp ? ::send(line.fd, &byte, 1, MSG_NOSIGNAL) : ::write(line.fd, &byte, 1);
    if (n == 1) return true;
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && WouldBlock(errno)) {
      clock_gettime(CLOCK_MONOTONIC, &now);
      long long left = until - (now.tv_sec * 1000LL + now.tv_nsec / 1000000);
      if (left <= 0) {
        line.stuck = true;
        return false;
      }
      pollfd p[2] = {{line.fd, POLLOUT, 0}, {StopDescriptor(), POLLIN, 0}};
      int ready = ::poll(p, 2, static_cast<int>(left));
      if (ready < 0 && errno != EINTR) break;
      if (ready > 0 && (p[0].revents & (POLLERR | POLLNVAL)) != 0) break;
      continue;  // room, a stop, a signal or the end of the wait: looked at above
    }
    break;
  }
  line.gone = true;
  return false;
}

void TakeReceived(Line& line) {
  if (line.fd < 0 || line.gone) return;
  while (ReceiveRoom(line) > 0) {
    pollfd p{line.fd, POLLIN, 0};
    int ready = ::poll(&p, 1, 0);
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) return;
    if ((p.revents & POLLIN) == 0) {
      // Hung up, unplugged, or the far end closed with nothing left to read.
      if ((p.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0) line.gone = true;
      return;
    }
    char chunk[4096];
    std::size_t room = ReceiveRoom(line);
    ssize_t n = ::read(line.fd, chunk, room < sizeof chunk ? room : sizeof chunk);
    if (n > 0) {
      line.received.append(chunk, static_cast<std::size_t>(n));
      continue;
    }
    if (n < 0 && (errno == EINTR || WouldBlock(errno))) return;
    line.gone = true;  // end of file, or EIO from a line that hung up
    return;
  }
}

bool WaitForByte(Line& line) {
  TakeReceived(line);
  while (!DataWaiting(line) && !line.gone && line.fd >= 0 && StopSignal() == 0) {
    pollfd p[2] = {{line.fd, POLLIN, 0}, {StopDescriptor(), POLLIN, 0}};
    int ready = ::poll(p, 2, -1);
    if (ready < 0 && errno != EINTR) {
      line.gone = true;
      break;
    }
    TakeReceived(line);
  }
  return DataWaiting(line);
}

bool CarrierDetected(const Line& line) {
  if (line.fd < 0 || line.gone) return false;
  int bits = 0;
  // A pseudo-terminal has no modem lines: it counts as connected.
  if (line.tcp || ::ioctl(line.fd, TIOCMGET, &bits) != 0) return true;
  return (bits & TIOCM_CD) != 0;
}

void CloseLine(Line& line) {
  if (line.fd >= 0 && line.haveSaved && !line.gone) {
    termios t = line.saved;
    t.c_cflag &= ~static_cast<tcflag_t>(HUPCL);
    // A stuck line would hold the release for ever waiting to drain, and a
    // stop ends the drain.
    if (line.stuck || ::tcsetattr(line.fd, TCSADRAIN, &t) != 0) ::tcsetattr(line.fd, TCSANOW, &t);
  }
  DropLine(line);
}

void DropLine(Line& line) {
  if (line.fd < 0) return;
  if (!line.tcp && !line.gone) {
    // What a stuck line could not send would hold the close.
    if (line.stuck) ::tcflush(line.fd, TCOFLUSH);
    termios t{};
    if (::tcgetattr(line.fd, &t) == 0 && (t.c_cflag & HUPCL) != 0) {
      t.c_cflag &= ~static_cast<tcflag_t>(HUPCL);
      ::tcsetattr(line.fd, TCSANOW, &t);
    }
  }
  // Exclusive mode outlives this descriptor while another one is open.
  if (!line.tcp) ::ioctl(line.fd, TIOCNXCL);
  ::close(line.fd);  // the flock goes with it
  line = Line{};
}

}  // namespace platform::fossil
