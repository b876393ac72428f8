/*
 * Checks the command line, opens the port and hands over to RunCommand, which releases the port
 * before it returns. One register block, made here, serves the driver calls of the whole run.
 * InitialisePort clears that block, so it has to come before the command is sent.
 */
#include "dialnix/dialnix.h"

#include "common/frame.h"
#include "common/platform/console.h"
#include "common/platform/program.h"
#include "dialnix/fossil_call.h"
#include "dialnix/modem_command.h"
#include "dialnix/run_command.h"
#include "dialnix/summary.h"

namespace dialnix {
namespace {

namespace console = platform::console;

constexpr std::size_t kLogNameMax = 79;

[[noreturn]] void ShowUsage() {
  console::SetColour(common::kGreen);
  console::WriteLine("        Dialnix.Exe port command [log file]");
  console::WriteLine();
  console::WriteLine("        Ex: Dialnix 1 AT&V Modem.Log");
  platform::Halt(kExitDone);
}

[[noreturn]] void DriverMissing() {
  console::WriteLine();
  common::Fail("\xFE Fossil driver must be loaded. \xFE", kExitNoDriver);
}

}  // namespace

int DialnixMain(const platform::Arguments& args) {
  common::ShowStartupScreen("Modem Commander for InterMail \xF9 " SIDECAR_SHOWN_VERSION);
  console::WriteLine();
  console::SetColour(common::kCyan);
  if (args[1].empty()) ShowUsage();

  // Text that is not a 16-bit number reads as 0 and so becomes port 0FFFFh, while "1" becomes port
  // 0.
  std::uint16_t port = FossilPortOf(PortNumber(args[1]));
  Registers regs;
  if (!InitialisePort(regs, port)) DriverMissing();
  // The port stays initialised when the usage is shown now.
  if (args[2].empty()) ShowUsage();

  std::string command = ModemCommandOf(args[2]);
  RunCommand(regs, port, command, common::Cut(args[3], kLogNameMax));
  console::WriteLine();
  return kExitDone;
}

}  // namespace dialnix
