// folderdemo CODE [FOLDER-FILE]
//
// Runs the conversion of one Quillbox menu item (1 Remote Access,
// 2 SuperBBS, 3 QuickBBS, 4 GEcho, 5 FMail) as the menu program would:
// saves the preserved folders of Folder.Cfg, converts, removes the work
// file. Folder.Cfg is found as Quillbox finds it (IM, then FD.Sys's system
// directory) unless FOLDER-FILE names it. The status lines are printed
// instead of shown on row 25. Exit code 0 when no failure line was shown,
// 1 when one was, 2 for a wrong command line.
#include <string>
#include <string_view>

#include "common/frame.h"
#include "common/platform/console.h"
#include "common/platform/dos_file.h"
#include "common/platform/program.h"
#include "common/sysconfig.h"
#include "quillbox/converters.h"

namespace {

struct PrintedStatus final : quillbox::StatusLine {
  void ShowProgress(std::string_view text) override { platform::console::WriteLine("progress: " + std::string(text)); }
};

constexpr quillbox::Converter kConverters[] = {quillbox::ConvertRemoteAccess, quillbox::ConvertSuperBbs, quillbox::ConvertQuickBbs,
                                     quillbox::ConvertGEcho, quillbox::ConvertFMail};

void Usage() {
  platform::console::WriteLine("usage: folderdemo CODE [FOLDER-FILE]");
  platform::console::WriteLine("  CODE  1 Remote Access, 2 SuperBBS, 3 QuickBBS, 4 GEcho, 5 FMail");
  platform::console::WriteLine("  FOLDER-FILE  the Folder.Cfg to rewrite; else the one FD.Sys names (IM)");
  platform::Halt(2);
}

// As Quillbox finds it: FD.Sys in the InterMail directory names the
// system directory that holds Folder.Cfg.
std::string FolderFileOfSystem() {
  const std::string imDir = common::InterMailDir();
  platform::DosFile fdSys;
  if (platform::OpenFile(fdSys, imDir + "FD.Sys", 1, platform::kModeReadOnly) != 0) {
    platform::console::WriteLine("Unable to open " + imDir + "FD.Sys!");
    platform::Halt(1);
  }
  std::string systemDir = common::Cut(common::ReadSysConfigText(fdSys, sysconfig::kSystemDirectoryOffset), 67);
  platform::CloseOrHalt(fdSys);
  return common::AddBackslash(systemDir) + "Folder.Cfg";
}

int Body(const platform::Arguments& args) {
  const std::string& code = args[1];
  if (args.Count() < 1 || args.Count() > 2 || code.size() != 1 || code[0] < '1' || code[0] > '5')
    Usage();
  quillbox::FolderSetup setup;
  setup.folderFile = args.Count() == 2 ? args[2] : FolderFileOfSystem();
  platform::console::WriteLine("folder file: " + setup.folderFile);
  PrintedStatus status;
  quillbox::SavePreservedFolders(setup);
  const quillbox::Failure failure = kConverters[code[0] - '1'](setup, status);
  if (failure) platform::console::WriteLine("failure: " + *failure);
  quillbox::DiscardWorkFile(setup);
  return failure ? 1 : 0;
}

}  // namespace

int main(int argc, char** argv) { return platform::RunMain(argc, argv, Body); }
