#include "lastcall/screens.h"

#include "common/frame.h"
#include "common/platform/console.h"
#include "common/platform/program.h"

namespace lastcall {

namespace console = platform::console;

void ShowUsage(int code) {
  console::SetColor(frame::kCyan);
  console::WriteLine("Callmark \xF9 InterMail Last Caller Utility \xF9 " + std::string(frame::kVersion));
  console::SetColor(frame::kBlue);
  console::WriteLine(frame::NoticeLine());
  console::WriteLine();
  console::WriteLine();
  console::SetColor(frame::kGreen);
  console::WriteLine("     Command Line:");
  console::WriteLine();
  constexpr std::string_view kCommandLine = "          Callmark #node bbsmode [/History]";
  console::WriteLine(kCommandLine);
  console::WriteLine();
  console::WriteLine("     Examples:");
  console::WriteLine();
  console::WriteLine("          Callmark #1 RA /History");
  console::WriteLine("          Callmark #5 WC");
  if (code != 0) frame::EchoFailure(kCommandLine);
  platform::Halt(code);
}

void ShowWatchTitle(std::string_view bbsName) {
  console::SetColor(frame::kCyan);
  console::WriteLine("Callmark \xF9 InterMail/" + std::string(bbsName) + " Last Caller Utility \xF9 " +
                     std::string(frame::kVersion));
  console::SetColor(frame::kBlue);
  console::WriteLine(frame::NoticeLine());
  console::WriteLine();
}

void ShowBanner(const CallState& state) {
  if (!state.ShowsBanner) return;
  console::SetColor(frame::kCyan);
  console::WriteLine("Callmark \xF9 InterMail/" + state.BbsName + " Last Caller Utility \xF9 " +
                     std::string(frame::kVersion));
  console::SetColor(frame::kBlue);
  console::WriteLine(frame::NoticeLine());
  console::WriteLine();
  console::SetColor(frame::kYellow);
  console::WriteLine("     Updating InterMail's LastCall file");
  console::WriteLine();
}

}  // namespace lastcall
