// Naming, sending to and receiving from the line behind a FOSSIL port.
#include "platform/fossil_line.h"

#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string_view>

namespace platform::fossil {
namespace {

// A line that takes nothing for this long is treated as stuck.
constexpr int kSendWaitMs = 10000;

std::string VariableOf(std::uint16_t port) { return "FOSSIL_COM" + std::to_string(port + 1U); }

const char* SetValue(const std::string& variable) {
  const char* v = std::getenv(variable.c_str());
  return v != nullptr && *v != '\0' ? v : nullptr;
}

bool WouldBlock(int error) { return error == EAGAIN || error == EWOULDBLOCK; }

}  // namespace

std::string LineNameOf(std::uint16_t port) {
  if (const char* v = SetValue(VariableOf(port))) return v;
  return "/dev/ttyS" + std::to_string(port);
}

std::string LineOriginOf(std::uint16_t port) {
  std::string variable = VariableOf(port);
  if (SetValue(variable) != nullptr) return "from " + variable;
  return variable + " not set";
}

bool OpenLine(const std::string& name, Line& line, std::string& why) {
  line = Line{};
  constexpr std::string_view kTcp = "tcp:";
  if (name.compare(0, kTcp.size(), kTcp) == 0) return OpenTcp(name.substr(kTcp.size()), line, why);
  return OpenTerminal(name, line, why);
}

bool SendByte(Line& line, std::uint8_t byte) {
  if (line.fd < 0 || line.gone) return false;
  for (;;) {
    ssize_t n = line.tcp ? ::send(line.fd, &byte, 1, MSG_NOSIGNAL) : ::write(line.fd, &byte, 1);
    if (n == 1) return true;
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && WouldBlock(errno)) {
      pollfd p{line.fd, POLLOUT, 0};
      int ready = ::poll(&p, 1, kSendWaitMs);
      if (ready < 0 && errno == EINTR) continue;
      if (ready == 0) return false;
      if (ready > 0 && (p.revents & POLLOUT) != 0) continue;
    }
    line.gone = true;
    return false;
  }
}

void TakeReceived(Line& line) {
  if (line.fd < 0 || line.gone) return;
  if (line.head > 0 && line.head == line.received.size()) {
    line.received.clear();
    line.head = 0;
  }
  while (line.received.size() - line.head < kReceiveBufferSize) {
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
    std::size_t room = kReceiveBufferSize - (line.received.size() - line.head);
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

bool DataWaiting(const Line& line) { return line.head < line.received.size(); }

bool WaitForByte(Line& line) {
  TakeReceived(line);
  while (!DataWaiting(line) && !line.gone && line.fd >= 0) {
    pollfd p{line.fd, POLLIN, 0};
    int ready = ::poll(&p, 1, -1);
    if (ready < 0 && errno != EINTR) {
      line.gone = true;
      break;
    }
    TakeReceived(line);
  }
  return DataWaiting(line);
}

std::uint8_t NextByte(Line& line) {
  if (!DataWaiting(line)) return 0;
  return static_cast<std::uint8_t>(line.received[line.head++]);
}

bool CarrierDetected(const Line& line) {
  if (line.fd < 0 || line.gone) return false;
  int bits = 0;
  // A pseudo-terminal has no modem lines: it counts as connected.
  if (line.tcp || ::ioctl(line.fd, TIOCMGET, &bits) != 0) return true;
  return (bits & TIOCM_CD) != 0;
}

void CloseLine(Line& line) {
  if (line.fd >= 0 && line.haveSaved && !line.gone) ::tcsetattr(line.fd, TCSADRAIN, &line.saved);
  DropLine(line);
}

void DropLine(Line& line) {
  if (line.fd < 0) return;
  // Exclusive mode outlives this descriptor while another one is open.
  if (!line.tcp) ::ioctl(line.fd, TIOCNXCL);
  ::close(line.fd);  // the flock goes with it
  line = Line{};
}

}  // namespace platform::fossil
