// What a Quillbox session does to the files when the sysop picks the RA
// conversion, without the screen: start-up saves the preserved folders,
// the conversion writes Folder.Cfg, the end removes the work file. Exit
// code 1 when the conversion showed a failure.
#include <cstdio>
#include <string>
#include <string_view>

#include "folders/converters.h"
#include "folders/status_line.h"
#include "platform/program.h"

namespace {

struct PlainStatus final : folders::StatusLine {
  bool failed = false;
  void ShowProgress(std::string_view) override {}
  void ShowFailure(std::string_view text) override {
    failed = true;
    std::fprintf(stderr, "%.*s\n", static_cast<int>(text.size()), text.data());
  }
};

void ConvertOnce() {
  folders::FolderSetup setup{"C:\\IM\\Folder.Cfg", "Quillbox.Dat"};
  folders::SavePreservedFolders(setup);
  PlainStatus status;
  folders::ConvertRemoteAccess(setup, status);
  folders::DiscardWorkFile(setup);
  platform::Halt(status.failed ? 1 : 0);
}

}  // namespace

int main(int argc, char** argv) { return platform::RunMain(argc, argv, &ConvertOnce); }
