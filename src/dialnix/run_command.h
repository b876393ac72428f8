// Sending the modem command and collecting the answer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "dialnix/fossil_call.h"

namespace dialnix {

// The waits and limits of one run.
struct AnswerTiming {
  unsigned answerWaitMs = 500;     // the modem gets this long to start its answer
  unsigned characterWaitMs = 10;   // the pause before each received character is taken
  // A modem that never pauses (RING, RING, ...) is not listened to for ever:
  // the collection ends after this long or this many characters.
  unsigned collectMs = 30000;
  std::size_t collectBytes = 64 * 1024;
};

// The timing runs use; tests and fuzzing set shorter ones.
const AnswerTiming& Timing();
void SetTimingForTest(const AnswerTiming& timing);

// Shows and sends `command`, waits, then shows (and logs to `logName`
// unless it is empty, each character as it comes) every character the
// driver has, until a status call finds none or a limit is reached;
// releases the port. A stop signal ends the run at the next wait: the port
// is released, the log keeps what came, and the program ends with 128 +
// the signal number.
void RunCommand(Registers& regs, std::uint16_t port, const std::string& command, const std::string& logName);

}  // namespace dialnix
