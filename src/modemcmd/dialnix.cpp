#include "modemcmd/dialnix.h"

#include "common/frame.h"
#include "common/platform/console.h"
#include "common/platform/program.h"
#include "modemcmd/fossil_call.h"
#include "modemcmd/modem_command.h"
#include "modemcmd/run_command.h"

namespace modemcmd {
namespace {

namespace console = platform::console;

constexpr std::size_t kLogNameMax = 79;

[[noreturn]] void ShowUsage() {
  console::SetColor(frame::kGreen);
  console::WriteLine("        Dialnix.Exe port command [log file]");
  console::WriteLine();
  console::WriteLine("        Ex: Dialnix 1 AT&V Modem.Log");
  platform::Halt(0);
}

[[noreturn]] void DriverMissing() {
  console::WriteLine();
  constexpr std::string_view kLine = "\xFE Fossil driver must be loaded. \xFE";
  console::WriteLine(kLine);
  frame::EchoFailure(kLine);
  platform::Halt(1);
}

}  // namespace

void DialnixMain() {
  frame::ShowStartupScreen("Modem Commander for InterMail \xF9 " SIDECAR_SHOWN_VERSION);
  console::WriteLine();
  console::SetColor(frame::kCyan);
  if (platform::ParamStr(1).empty()) ShowUsage();

  std::uint16_t port = FossilPortOf(PortNumber(platform::ParamStr(1)));
  Registers regs;
  if (!InitialisePort(regs, port)) DriverMissing();
  // The port stays initialised when the usage is shown now.
  if (platform::ParamStr(2).empty()) ShowUsage();

  std::string command = ModemCommandOf(platform::ParamStr(2));
  RunCommand(regs, port, command, frame::Cut(platform::ParamStr(3), kLogNameMax));
  console::WriteLine();
  platform::Halt(0);
}

}  // namespace modemcmd
