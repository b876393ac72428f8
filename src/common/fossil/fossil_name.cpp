// Line names, as FOSSIL_COMn gives them: a device with an optional
// "@rate", or "tcp:HOST:PORT"; and the opening of the line a name stands for.
#include <string>
#include <string_view>

#include "common/fossil/fossil_line.h"

namespace platform::fossil {
namespace {

// Ports count from 0 and the variables from 1, so port 0 reads FOSSIL_COM1. The sum is wider than
// 16 bits: port 65535 gives 65536, not 0.
std::string VariableOf(std::uint16_t port) { return "FOSSIL_COM" + std::to_string(port + 1U); }

bool AllDigits(std::string_view s) {
  if (s.empty()) return false;
  for (char c : s)
    if (c < '0' || c > '9') return false;
  return true;
}

// Relies on the caller having checked that the text is all digits. Nine digits reach at most
// 999999999, which fits 32 bits, so the sum cannot wrap. `rate` is written only on success.
bool RateOf(std::string_view digits, std::uint32_t& rate) {
  if (digits.size() > 9) return false;
  std::uint32_t value = 0;
  for (char c : digits) value = value * 10 + static_cast<std::uint32_t>(c - '0');
  if (!HostSetsRate(value)) return false;
  rate = value;
  return true;
}

}  // namespace

std::string LineNameOf(std::uint16_t port) {
  if (std::optional<std::string> v = HostVariable(VariableOf(port))) return *v;
  return DefaultLineName(port);
}

std::string LineOriginOf(std::uint16_t port) {
  std::string variable = VariableOf(port);
  if (HostVariable(variable)) return "from " + variable;
  return variable + " not set";
}

LineAddress ParseLineName(std::string_view name) {
  LineAddress a;
  constexpr std::string_view kTcp = "tcp:";
  if (name.substr(0, kTcp.size()) == kTcp) {
    a.tcp = true;
    std::string_view rest = name.substr(kTcp.size());
    // The last colon divides host from port, so the colons inside an IPv6 address stay with the
    // host: "tcp:[::1]:23" gives "::1" and "23".
    std::size_t colon = rest.rfind(':');
    if (colon == std::string_view::npos || colon == 0 || colon + 1 == rest.size()) {
      a.error = "not of the form tcp:HOST:PORT";
      return a;
    }
    std::string_view host = rest.substr(0, colon);
    if (host.size() >= 2 && host.front() == '[' && host.back() == ']') host = host.substr(1, host.size() - 2);
    a.host = std::string(host);
    a.port = std::string(rest.substr(colon + 1));
    return a;
  }
  a.device = std::string(name);
  std::size_t at = name.rfind('@');
  // Only digits after the last "@" make a rate: "/dev/ttyS0@9600" is split, while a name ending in
  // "@" or "@x" stays whole as the device.
  if (at != std::string_view::npos && AllDigits(name.substr(at + 1))) {
    a.device = std::string(name.substr(0, at));
    if (!RateOf(name.substr(at + 1), a.lockedRate))
      a.error = "the rate " + std::string(name.substr(at + 1)) + " is not one the host can set";
  }
  return a;
}

bool OpenLine(const std::string& name, Line& line, std::string& why) {
  // Overwrites the descriptor without closing it, so the caller must pass a line that holds none.
  line = Line{};
  LineAddress address = ParseLineName(name);
  if (!address.error.empty()) {
    why = address.error;
    return false;
  }
  return address.tcp ? OpenTcp(address, line, why) : OpenTerminal(address, line, why);
}

}  // namespace platform::fossil
