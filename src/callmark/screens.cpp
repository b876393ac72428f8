/*
 * Draws the console screens: the usage text, which ends the run, and the titles of a single run
 * and of a watch, both built by TitleFor.
 */
#include "callmark/screens.h"

#include "common/frame.h"
#include "common/platform/console.h"
#include "common/platform/program.h"

namespace callmark {

namespace console = platform::console;

namespace {

// The title of a run for one BBS.
std::string TitleFor(std::string_view bbsName) {
  // The space after \xF9 also ends the hex escape, which would otherwise take in any hex digits
  // that follow.
  return "Callmark \xF9 InterMail/" + std::string(bbsName) + " Last Caller Utility \xF9 " +
         std::string(common::kVersion);
}

}  // namespace

void ShowUsage(ExitCode code) {
  common::ShowTitle("Callmark \xF9 InterMail Last Caller Utility \xF9 " + std::string(common::kVersion));
  console::WriteLine();
  console::WriteLine();
  console::SetColour(common::kGreen);
  console::WriteLine("     Command Line:");
  console::WriteLine();
  constexpr std::string_view kCommandLine = "          Callmark #node bbsmode [/History]";
  console::WriteLine(kCommandLine);
  console::WriteLine();
  console::WriteLine("     Examples:");
  console::WriteLine();
  console::WriteLine("          Callmark #1 RA /History");
  console::WriteLine("          Callmark #5 WC");
  // The usage shown with kExitDone is no failure, so only other codes echo the command line.
  if (code != kExitDone) common::EchoFailure(kCommandLine);
  platform::Halt(code);
}

void ShowWatchTitle(std::string_view bbsName) {
  common::ShowTitle(TitleFor(bbsName));
  console::WriteLine();
}

void ShowBanner(const CallState& state) {
  // The watch clears ShowsBanner for each update, because its own title is already shown.
  if (!state.ShowsBanner) return;
  common::ShowTitle(TitleFor(state.BbsName));
  console::WriteLine();
  console::SetColour(common::kYellow);
  console::WriteLine("     Updating InterMail's LastCall file");
  console::WriteLine();
}

}  // namespace callmark
