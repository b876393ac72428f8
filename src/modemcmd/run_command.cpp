/*
 * Plays one exchange with the modem: the command is shown, sent a byte at a time, and the answer
 * is read until the driver reports no more data. The port must be initialised beforehand and is
 * released at the end.
 */
#include "run_command.h"

#include "platform/console.h"
#include "platform/dos_time.h"
#include "platform/program.h"
#include "platform/text_file.h"

namespace modemcmd {

namespace console = platform::console;
namespace fossil = platform::fossil;

void RunCommand(Registers& regs, std::uint16_t port, const std::string& command, const std::string& logName) {
  // The command's carriage return acts on the screen as it would on a PC.
  console::Write("Processing command: " + command.substr(0, command.size() - 1));
  console::WriteReceived('\r');
  console::WriteLine();
  console::Flush();

  for (char c : command) CallFossil(regs, fossil::kTransmit, port, static_cast<std::uint8_t>(c));
  platform::Delay(kAnswerWaitMs);

  bool logging = !logName.empty();
  platform::TextFile log;
  if (logging) {
    if (int err = platform::CreateText(log, logName); err != 0) platform::RunError(err, "creating " + logName);
  }
  for (;;) {
    CallFossil(regs, fossil::kStatus, port);
    // The status is asked before each receive, so kReceive is called only when a character is
    // waiting.
    if ((fossil::AH(regs) & fossil::kDataReady) == 0) break;
    platform::Delay(kCharacterWaitMs);
    CallFossil(regs, fossil::kReceive, port);
    // The character comes back in AL, which the next driver call would overwrite, so it is taken
    // out at once.
    std::uint8_t received = fossil::AL(regs);
    console::WriteReceived(received);
    console::Flush();
    if (logging) platform::WriteText(log, std::string(1, static_cast<char>(received)));
  }
  if (logging) platform::CloseText(log);
  CallFossil(regs, fossil::kDeinitialise, port);
}

}  // namespace modemcmd
