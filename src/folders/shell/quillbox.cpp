#include "folders/shell/quillbox.h"

#include "common/frame.h"
#include "common/platform/console.h"
#include "common/platform/dos_file.h"
#include "common/platform/program.h"
#include "common/sysconfig.h"
#include "folders/shell/help_viewer.h"
#include "folders/shell/menu_bar.h"

namespace quillbox {
namespace {

namespace console = platform::console;

void ShowBanner() {
  console::SetColor(frame::kCyan);
  console::WriteLine(kTitleLine);
  console::SetColor(frame::kBlue);
  console::WriteLine(frame::NoticeLine());
}

// The folder directory: SystemDirectory of FD.Sys, which Quillbox only
// reads, so it asks for read access alone. Ends the program with exit
// code 1, on the plain console, when FD.Sys cannot be opened.
std::string FolderDirectory() {
  const std::string imDir = frame::InterMailDir();
  platform::DosFile fdSys;
  if (sysconfig::OpenSysConfig(fdSys, imDir) != platform::kOk) {
    ShowBanner();
    console::WriteLine();
    console::SetColor(frame::kLightRed);
    const std::string line = "Unable to open " + imDir + "FD.Sys!";
    console::Write(line);
    frame::EchoFailure(line);
    console::CursorNormal();
    platform::Halt(1);
  }
  std::string dir = frame::ReadSysConfigText(fdSys, sysconfig::kSystemDirectoryOffset);
  platform::Close(fdSys);
  return frame::AddBackslash(dir);
}

// A run-time error can end the program before the terminal is taken over
// (FD.Sys too short): the cursor hidden at start-up must not stay hidden.
void ShowCursorAtTheEnd() { console::CursorNormal(); }

}  // namespace

void RunQuillbox(textui::Backend& backend) {
  console::CursorHide();
  platform::OnHalt(&ShowCursorAtTheEnd);
  Shell shell;
  shell.kit.backend = &backend;
  shell.setup.folderFile = FolderDirectory() + "Folder.Cfg";
  std::string failure;
  if (!backend.Start(failure)) {
    console::CursorNormal();
    platform::ErrorLine("Quillbox: " + failure);
    platform::Halt(1);
  }
  folders::SavePreservedFolders(shell.setup);
  shell.bar = EmptyMenuBar();
  FillMenuBar(shell.bar);
  shell.help = HelpLocationOf(platform::ParamStr(0));

  DrawMainScreen(shell);
  MenuLoop(shell);

  folders::DiscardWorkFile(shell.setup);
  backend.End();
  console::CursorNormal();
  console::Clear();
  ShowBanner();
}

}  // namespace quillbox
