// The command line's port number and modem command.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace dialnix {

// The text as a decimal integer after leading blanks; 0 when it is not
// wholly a number of the 16-bit range.
int PortNumber(std::string_view text);

// The FOSSIL port for a port number: one less, so 1 is port 0 and 0 is
// port 0FFFFh.
std::uint16_t FossilPortOf(int portNumber);

// What the modem gets: at most 254 characters of the argument, a to z
// upper-cased, and a carriage return, so the command always ends.
inline constexpr std::size_t kModemCommandMax = 255;
std::string ModemCommandOf(std::string_view argument);

}  // namespace dialnix
