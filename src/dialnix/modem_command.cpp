#include "dialnix/modem_command.h"

#include "common/decimal.h"
#include "common/frame.h"

namespace dialnix {

int PortNumber(std::string_view text) {
  // Read into a 16-bit integer: a number it cannot hold reads as 0.
  return common::SignedDecimal(text, /*leadingBlanks=*/true, -32768, 32767).value_or(0);
}

std::uint16_t FossilPortOf(int portNumber) { return static_cast<std::uint16_t>(portNumber - 1); }

std::string ModemCommandOf(std::string_view argument) {
  // A longer command would lose its carriage return to the 255-character
  // limit, and the modem would never run it.
  std::string command = common::UpperCase(argument.substr(0, kModemCommandMax - 1));
  command += '\r';
  return command;
}

}  // namespace dialnix
