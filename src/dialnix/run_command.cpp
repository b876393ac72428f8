#include "dialnix/run_command.h"

#include <chrono>
#include <span>

#include "common/platform/console.h"
#include "common/platform/dos_file.h"
#include "common/fossil/fossil_stop.h"
#include "common/platform/program.h"

namespace dialnix {
namespace {

namespace console = platform::console;
namespace fossil = platform::fossil;
using Clock = std::chrono::steady_clock;

AnswerTiming g_timing;

// The end of a run asked for by a signal: the log is closed (it holds every
// character so far), the port released, and the exit code tells the signal.
[[noreturn]] void StopRun(Registers& regs, std::uint16_t port, platform::DosFile* log) {
  int signal = fossil::StopSignal();
  if (log != nullptr && platform::IsOpen(*log)) platform::CloseOrHalt(*log);
  CallFossil(regs, fossil::kDeinitialise, port);
  console::WriteLine();
  platform::Halt(128 + signal);
}

bool Stopped() { return fossil::StopSignal() != 0; }

}  // namespace

const AnswerTiming& Timing() { return g_timing; }
void SetTimingForTest(const AnswerTiming& timing) { g_timing = timing; }

void RunCommand(Registers& regs, std::uint16_t port, const std::string& command, const std::string& logName) {
  // The command's carriage return acts on the screen as it would on a PC.
  console::Write("Processing command: " + command.substr(0, command.size() - 1));
  console::WriteReceived('\r');
  console::WriteLine();
  console::Flush();

  for (char c : command) {
    CallFossil(regs, fossil::kTransmit, port, static_cast<std::uint8_t>(c));
    if (Stopped()) StopRun(regs, port, nullptr);
  }
  // A stop before the answer leaves an existing log as it was.
  if (!fossil::PauseUnlessStopped(g_timing.answerWaitMs)) StopRun(regs, port, nullptr);

  bool logging = !logName.empty();
  platform::DosFile log;
  if (logging) {
    if (int err = platform::Rewrite(log, logName, 1); err != 0) platform::RunError(err, "creating " + logName);
  }
  Clock::time_point until = Clock::now() + std::chrono::milliseconds(g_timing.collectMs);
  for (std::size_t taken = 0; taken < g_timing.collectBytes && Clock::now() < until; ++taken) {
    CallFossil(regs, fossil::kStatus, port);
    if ((fossil::AH(regs) & fossil::kDataReady) == 0) break;
    if (!fossil::PauseUnlessStopped(g_timing.characterWaitMs)) StopRun(regs, port, &log);
    CallFossil(regs, fossil::kReceive, port);
    // A receive that a stop cut short brought no character.
    if (Stopped() && (fossil::AH(regs) & fossil::kTimeout) != 0) StopRun(regs, port, &log);
    std::uint8_t received = fossil::AL(regs);
    console::WriteReceived(received);
    console::Flush();
    // Written at once, so that the log holds what was shown however the run ends.
    if (logging) platform::WriteBytesOrHalt(log, std::span<const std::uint8_t>(&received, 1));
    if (Stopped()) StopRun(regs, port, &log);
  }
  if (logging) platform::CloseOrHalt(log);
  CallFossil(regs, fossil::kDeinitialise, port);
}

}  // namespace dialnix
