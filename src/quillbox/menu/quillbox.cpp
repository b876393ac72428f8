#include "quillbox/menu/quillbox.h"

#include "common/frame.h"
#include "common/platform/console.h"
#include "common/platform/cp437.h"
#include "common/platform/dos_file.h"
#include "common/platform/dos_path.h"
#include "common/platform/program.h"
#include "common/sysconfig.h"
#include "quillbox/menu/help_viewer.h"
#include "quillbox/menu/menu_bar.h"
#include "quillbox/menu/summary.h"

namespace quillbox::menu {
namespace {

namespace console = platform::console;

// Ends the program with exit code 1, on the plain console, when FD.Sys
// cannot be opened.
[[noreturn]] void FdSysUnopened(std::string_view imDir) {
  common::ShowTitle(kTitleLine);
  console::WriteLine();
  console::SetColour(common::kLightRed);
  // The cursor hidden at start-up is shown again.
  common::Fail("Unable to open " + std::string(imDir) + "FD.Sys!", kExitCannotStart,
               {.lineEnd = false, .cursorNormal = true});
}
constexpr sysconfig::SysConfigSource kFdSys{sysconfig::kWholeName, &FdSysUnopened};

// The folder directory: the system folder of FD.Sys.
std::string FolderDirectory() { return sysconfig::ReadSystemFolder(common::InterMailDir(), kFdSys); }

// A run-time error can end the program before the terminal is taken over
// (FD.Sys too short): the cursor hidden at start-up must not stay hidden.
void ShowCursorAtTheEnd() { console::CursorNormal(); }

}  // namespace

int RunQuillbox(textui::Backend& backend, const std::string& programPath) {
  console::CursorHide();
  platform::OnHalt(&ShowCursorAtTheEnd);
  Session session;
  session.kit.backend = &backend;
  session.setup.folderFile = FolderDirectory() + "Folder.Cfg";
  std::string failure;
  if (!backend.Start(failure)) {
    console::CursorNormal();
    platform::ErrorLine("Quillbox: " + failure);
    platform::Halt(kExitCannotStart);
  }
  quillbox::SavePreservedFolders(session.setup);
  session.bar = QuillboxMenuBar();
  // The help file is looked for by the program's path as DOS would give
  // it: "C:\UTIL\QUILLBOX" for a program in the folder that DOSDRIVE_C
  // maps. A Windows path such as C:\DOSBOX\C\UTIL\ would otherwise be read
  // through that mapping of drive C:.
  session.help = HelpLocationOf(platform::DosFormOfHostPath(platform::Cp437ToUtf8(programPath)));

  DrawMainScreen(session);
  MenuLoop(session);

  quillbox::DiscardWorkFile(session.setup);
  backend.End();
  console::CursorNormal();
  console::Clear();
  common::ShowTitle(kTitleLine);
  return kExitDone;
}

}  // namespace quillbox::menu
