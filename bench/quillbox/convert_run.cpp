// What a Quillbox session does to the files when the sysop picks one
// conversion, without the screen: start-up saves the preserved folders,
// the conversion writes Folder.Cfg, the end removes the work file. The
// argument names the conversion: RA (the default) or FMAIL. Exit code 1
// when the conversion showed a failure.
#include <cstdio>
#include <string>
#include <string_view>

#include "common/frame.h"
#include "common/platform/program.h"
#include "folders/converters.h"
#include "folders/status_line.h"

namespace {

struct PlainStatus final : folders::StatusLine {
  void ShowProgress(std::string_view) override {}
};

void ConvertOnce() {
  const std::string which = frame::UpperCase(platform::ParamStr(1));
  if (!which.empty() && which != "RA" && which != "FMAIL") {
    std::fprintf(stderr, "usage: quillbox_convert_run [RA|FMAIL]\n");
    platform::Halt(2);
  }
  const folders::Converter convert = which == "FMAIL" ? folders::ConvertFMail : folders::ConvertRemoteAccess;
  folders::FolderSetup setup{"C:\\IM\\Folder.Cfg", "Quillbox.Dat"};
  folders::SavePreservedFolders(setup);
  PlainStatus status;
  const folders::Failure failure = convert(setup, status);
  if (failure) std::fprintf(stderr, "%s\n", failure->c_str());
  folders::DiscardWorkFile(setup);
  platform::Halt(failure ? 1 : 0);
}

}  // namespace

int main(int argc, char** argv) { return platform::RunMain(argc, argv, &ConvertOnce); }
