// Folder.Cfg and the work file: the start-up copy of the preserved
// folders, then a conversion that appends the work file's folders.
// The input is Folder.Cfg and the work file, split.
#include <cstdint>

#include "quillbox/converters.h"
#include "fuzz/folder_status.h"
#include "fuzz/fuzz_support.h"

namespace {

const quillbox::FolderSetup kSetup{"C:\\IM\\SYSTEM\\Folder.Cfg", "Quillbox.Dat"};

int Body(const platform::Arguments&) {
  fuzzsupport::QuietStatus status;
  quillbox::FolderSetup setup = kSetup;
  quillbox::SavePreservedFolders(setup);
  status.Failed(quillbox::ConvertRemoteAccess(setup, status));
  quillbox::DiscardWorkFile(setup);
  return 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzzsupport::Setup();
  auto parts = fuzzsupport::SplitInput(data, size, 2);
  fuzzsupport::WriteHostFile("IM/SYSTEM/Folder.Cfg", parts[0]);
  // An input without a second part leaves no work file behind.
  if (parts[1].empty())
    fuzzsupport::RemoveHostFile("Quillbox.Dat");
  else
    fuzzsupport::WriteHostFile("Quillbox.Dat", parts[1]);
  fuzzsupport::RunQuiet({"quillbox"}, Body);
  return 0;
}
