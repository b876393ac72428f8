// What a Quillbox session does to the files when the sysop picks the RA
// conversion, without the screen: start-up saves the preserved folders,
// the conversion writes Folder.Cfg, the end removes the work file. Exit
// code 1 when the conversion showed a failure.
#include <cstdio>
#include <string>
#include <string_view>

#include "common/platform/program.h"
#include "folders/converters.h"
#include "folders/status_line.h"

namespace {

struct PlainStatus final : folders::StatusLine {
  void ShowProgress(std::string_view) override {}
};

void ConvertOnce() {
  folders::FolderSetup setup{"C:\\IM\\Folder.Cfg", "Quillbox.Dat"};
  folders::SavePreservedFolders(setup);
  PlainStatus status;
  const folders::Failure failure = folders::ConvertRemoteAccess(setup, status);
  if (failure) std::fprintf(stderr, "%s\n", failure->c_str());
  folders::DiscardWorkFile(setup);
  platform::Halt(failure ? 1 : 0);
}

}  // namespace

int main(int argc, char** argv) { return platform::RunMain(argc, argv, &ConvertOnce); }
