// FOSSIL_COMn values: the name parser over the input, then the host
// driver opening, setting up (function 00h with the first byte) and
// releasing the line the value names. A device is replaced by this
// process's own pseudo-terminal, keeping the "@rate" part, and a tcp host
// and port by a listener of this process: nothing of the host is opened
// and nothing connects out.
#include <netinet/in.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>

#include "common/fossil/fossil.h"
#include "common/fossil/fossil_line.h"
#include "fuzz/fuzz_line.h"
#include "fuzz/fuzz_support.h"

namespace {

namespace fossil = platform::fossil;

std::uint8_t g_parameters = 0;

// A listener on the loopback address, for the names that parse as tcp.
int Listener(std::string& port) {
  static int fd = -1;
  static std::string bound;
  if (fd < 0) {
    fd = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof a;
    if (fd < 0 || bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || listen(fd, 16) != 0 ||
        getsockname(fd, reinterpret_cast<sockaddr*>(&a), &length) != 0)
      abort();
    bound = std::to_string(ntohs(a.sin_port));
  }
  port = bound;
  return fd;
}

// FOSSIL_COM1, set once with putenv and then changed in place: setenv
// keeps every value it replaces, which a long run would pile up.
void SetLineName(const std::string& value) {
  static char entry[16384] = "FOSSIL_COM1=";
  static const bool put = putenv(entry) == 0;
  if (!put) abort();
  constexpr std::size_t kPrefix = sizeof "FOSSIL_COM1=" - 1;
  std::size_t n = std::min(value.size(), sizeof entry - kPrefix - 1);
  value.copy(entry + kPrefix, n);
  entry[kPrefix + n] = '\0';
}

int Body(const platform::Arguments&) {
  fossil::Registers regs;
  fossil::SetAH(regs, fossil::kInitialise);
  fossil::Intr14(regs);
  if (regs.AX != fossil::kSignature) return 0;
  fossil::SetAH(regs, fossil::kSetParameters);
  fossil::SetAL(regs, g_parameters);
  fossil::Intr14(regs);
  fossil::SetAH(regs, fossil::kStatus);
  fossil::Intr14(regs);
  fossil::SetAH(regs, fossil::kDeinitialise);
  fossil::Intr14(regs);
  return 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzzsupport::Setup();
  if (size < 1) return 0;
  g_parameters = data[0];
  // An environment value ends at a zero byte.
  std::string_view name(reinterpret_cast<const char*>(data + 1), size - 1);
  name = name.substr(0, name.find('\0'));

  fossil::LineAddress a = fossil::ParseLineName(name);
  std::string line;
  if (a.tcp) {
    if (a.error.empty() && a.port.empty()) abort();
    std::string port;
    Listener(port);
    line = a.error.empty() ? "tcp:127.0.0.1:" + port : std::string(name);
  } else {
    // The device is the name or its start; what follows is "@rate".
    if (name.substr(0, a.device.size()) != a.device) abort();
    std::string_view rest = name.substr(a.device.size());
    if (!rest.empty() && rest.front() != '@') abort();
    if (a.error.empty() && rest.empty() != (a.lockedRate == 0)) abort();
    line = fuzzsupport::OwnLine().path + std::string(rest);
  }
  SetLineName(line);
  fuzzsupport::Prefill({});
  fuzzsupport::RunQuiet({"fossil"}, Body);
  fossil::CloseAllLines();
  // The listener's side of a connection made.
  std::string port;
  for (int fd; (fd = accept4(Listener(port), nullptr, nullptr, SOCK_CLOEXEC)) >= 0;) close(fd);
  return 0;
}
