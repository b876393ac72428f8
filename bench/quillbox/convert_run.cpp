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
#include "quillbox/converters.h"
#include "quillbox/status_line.h"

namespace {

struct PlainStatus final : quillbox::StatusLine {
  void ShowProgress(std::string_view) override {}
};

int ConvertOnce(const platform::Arguments& args) {
  const std::string which = common::UpperCase(args[1]);
  if (!which.empty() && which != "RA" && which != "FMAIL") {
    std::fprintf(stderr, "usage: quillbox_convert_run [RA|FMAIL]\n");
    platform::Halt(2);
  }
  const quillbox::Converter convert = which == "FMAIL" ? quillbox::ConvertFMail : quillbox::ConvertRemoteAccess;
  quillbox::FolderSetup setup{"C:\\IM\\Folder.Cfg", "Quillbox.Dat"};
  quillbox::SavePreservedFolders(setup);
  PlainStatus status;
  const quillbox::Failure failure = convert(setup, status);
  if (failure) std::fprintf(stderr, "%s\n", failure->c_str());
  quillbox::DiscardWorkFile(setup);
  return failure ? 1 : 0;
}

}  // namespace

int main(int argc, char** argv) { return platform::RunMain(argc, argv, ConvertOnce); }
