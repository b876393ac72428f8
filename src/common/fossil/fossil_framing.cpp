// The FOSSIL parameter byte of function 00h: rate code, parity, stop bits
// and data bits.
#include "common/fossil/fossil_line.h"

namespace platform::fossil {
namespace {

// FOSSIL rate codes 0..7 of function 00h.
constexpr std::uint32_t kRateCodes[8] = {19200, 38400, 300, 600, 1200, 2400, 4800, 9600};

}  // namespace

std::uint32_t RateOfCode(unsigned code) { return kRateCodes[code & 7]; }

LineFraming FramingOf(std::uint8_t parameters) {
  LineFraming f;
  f.rate = RateOfCode(parameters >> 5);
  f.dataBits = 5U + (parameters & 3U);
  f.stopBits = (parameters & 0x04) != 0 ? 2 : 1;
  switch ((parameters >> 3) & 3) {
    case 1: f.parity = Parity::Odd; break;
    case 3: f.parity = Parity::Even; break;
    default: f.parity = Parity::None; break;  // 00 and 10: no parity
  }
  return f;
}

}  // namespace platform::fossil
