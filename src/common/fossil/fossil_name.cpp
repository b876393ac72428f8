// Line names, as FOSSIL_COMn gives them: a device with an optional
// "@rate", or "tcp:HOST:PORT".
#include <string>
#include <string_view>

#include "common/fossil/fossil_line.h"

namespace platform::fossil {
namespace {

struct RateEntry {
  unsigned long rate;
  speed_t speed;
};

constexpr RateEntry kRates[] = {
    {50, B50},         {75, B75},         {110, B110},       {134, B134},       {150, B150},
    {200, B200},       {300, B300},       {600, B600},       {1200, B1200},     {1800, B1800},
    {2400, B2400},     {4800, B4800},     {9600, B9600},     {19200, B19200},   {38400, B38400},
#if defined(B57600) || defined(_WIN32)
    {57600, B57600},
#endif
#if defined(B115200) || defined(_WIN32)
    {115200, B115200},
#endif
#if defined(B230400) || defined(_WIN32)
    {230400, B230400},
#endif
#if defined(B460800) || defined(_WIN32)
    {460800, B460800},
#endif
#if defined(B921600) || defined(_WIN32)
    {921600, B921600},
#endif
};

bool AllDigits(std::string_view s) {
  if (s.empty()) return false;
  for (char c : s)
    if (c < '0' || c > '9') return false;
  return true;
}

bool SpeedOfRate(std::string_view digits, speed_t& speed) {
  if (digits.size() > 9) return false;
  unsigned long rate = 0;
  for (char c : digits) rate = rate * 10 + static_cast<unsigned long>(c - '0');
  for (const RateEntry& e : kRates)
    if (e.rate == rate) {
      speed = e.speed;
      return true;
    }
  return false;
}

}  // namespace

LineAddress ParseLineName(std::string_view name) {
  LineAddress a;
  constexpr std::string_view kTcp = "tcp:";
  if (name.substr(0, kTcp.size()) == kTcp) {
    a.tcp = true;
    std::string_view rest = name.substr(kTcp.size());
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
  if (at != std::string_view::npos && AllDigits(name.substr(at + 1))) {
    a.device = std::string(name.substr(0, at));
    if (!SpeedOfRate(name.substr(at + 1), a.lockedSpeed)) {
      a.lockedSpeed = 0;
      a.error = "the rate " + std::string(name.substr(at + 1)) + " is not one the host can set";
    }
  }
  return a;
}

}  // namespace platform::fossil
