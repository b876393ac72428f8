// FMail.CFG and FMail.AR, one input split into the two: the record readers
// over the bytes, then the whole conversion.
#include <cstdint>

#include "quillbox/converters.h"
#include "quillbox/fmail_areas.h"
#include "fuzz/folder_status.h"
#include "fuzz/fuzz_support.h"

namespace {

const quillbox::FolderSetup kSetup{"C:\\IM\\SYSTEM\\Folder.Cfg", "Quillbox.Dat"};

int Body(const platform::Arguments&) {
  fuzzsupport::QuietStatus status;
  status.Failed(quillbox::ConvertFMail(kSetup, status));
  return 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzzsupport::Setup();
  auto parts = fuzzsupport::SplitInput(data, size, 2);
  (void)quillbox::FMailSpecialFolders(parts[0]);
  for (std::size_t at = 0; at < parts[1].size(); at += quillbox::kFMailAreaSize)
    (void)quillbox::FMailFolder(parts[1].subspan(at, std::min(quillbox::kFMailAreaSize, parts[1].size() - at)));
  fuzzsupport::WriteHostFile("FMAIL/FMail.CFG", parts[0]);
  fuzzsupport::WriteHostFile("FMAIL/FMail.AR", parts[1]);
  fuzzsupport::RunQuiet({"quillbox"}, Body);
  return 0;
}
