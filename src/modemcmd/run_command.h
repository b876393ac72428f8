// Sending the modem command and collecting the answer.
#pragma once

#include <cstdint>
#include <string>

#include "fossil_call.h"

namespace modemcmd {

// The modem gets this long to start its answer.
inline constexpr unsigned kAnswerWaitMs = 500;
// The pause before each received character is taken.
inline constexpr unsigned kCharacterWaitMs = 10;

// Shows and sends `command`, waits, then shows (and logs to `logName`
// unless it is empty) every character the driver has, until a status call
// finds none; releases the port.
void RunCommand(Registers& regs, std::uint16_t port, const std::string& command, const std::string& logName);

}  // namespace modemcmd
