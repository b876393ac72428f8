#include "modem_command.h"

#include "frame.h"

namespace modemcmd {

int PortNumber(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
    negative = text[i] == '-';
    ++i;
  }
  if (i == text.size()) return 0;
  long value = 0;
  for (; i < text.size(); ++i) {
    if (text[i] < '0' || text[i] > '9') return 0;
    value = value * 10 + (text[i] - '0');
    if (value > 32768) return 0;
  }
  if (negative) value = -value;
  if (value > 32767) return 0;
  return static_cast<int>(value);
}

std::uint16_t FossilPortOf(int portNumber) { return static_cast<std::uint16_t>(portNumber - 1); }

std::string ModemCommandOf(std::string_view argument) {
  // A longer command would lose its carriage return to the 255-character
  // limit, and the modem would never run it.
  std::string command = frame::UpperCase(argument.substr(0, kModemCommandMax - 1));
  command += '\r';
  return command;
}

}  // namespace modemcmd
