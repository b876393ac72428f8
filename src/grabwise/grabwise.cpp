#include "grabwise/grabwise.h"

#include "common/frame.h"
#include "common/platform/console.h"
#include "common/platform/dos_file.h"
#include "common/platform/program.h"
#include "grabwise/password_check.h"
#include "grabwise/request_search.h"
#include "grabwise/request_settings.h"
#include "grabwise/summary.h"

namespace grabwise {
namespace {

constexpr std::string_view kTitle = "Grabwise \xF9 InterMail File Request Test Utility \xF9 " SIDECAR_SHOWN_VERSION;

[[noreturn]] void ShowUsage() {
  namespace console = platform::console;
  console::SetColour(common::kGreen);
  console::WriteLine("Command Line:");
  console::WriteLine();
  common::Fail("     Grabwise filename [!password]", kExitUsageOrNotFound);
}

[[noreturn]] void RefuseRequest(std::string_view requestedName) {
  namespace console = platform::console;
  console::SetColour(common::kLightRed);
  common::Fail("          " + std::string(requestedName) + " - Bad or Missing Password", kExitPasswordFailed);
}

}  // namespace

int GrabwiseMain(const platform::Arguments& args) {
  common::ShowStartupScreen(kTitle);
  platform::console::SetColour(common::kLightBlue);
  // DOS cannot pass an empty argument; from a shell one means no name.
  if (args.Count() < 1 || args[1].empty()) ShowUsage();
  const std::string& requested = args[1];

  RequestSettings settings = ReadRequestSettings();

  std::string password = args.Count() >= 2 ? GivenPassword(args[2]) : std::string();
  if (!PasswordTestPasses(settings.SystemDirectory, RequestedNameForTest(requested), password))
    RefuseRequest(requested);

  if (!AliasSearch(settings.FileRequestAliasList, requested))
    DirectorySearch(settings.FileRequestDirectoryList, requested);

  return kExitDone;
}

}  // namespace grabwise
