// Setup.GE, AreaFile.GE and AreaFile.GEX, one input split into the three:
// the record readers over the bytes, then the whole conversion.
#include <cstdint>

#include "folders/converters.h"
#include "folders/gecho_areas.h"
#include "fuzz/folder_status.h"
#include "fuzz/fuzz_support.h"

namespace {

const folders::FolderSetup kSetup{"C:\\IM\\SYSTEM\\Folder.Cfg", "Quillbox.Dat"};

void Body() {
  fuzzsupport::QuietStatus status;
  status.Failed(folders::ConvertGEcho(kSetup, status));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzzsupport::Setup();
  auto parts = fuzzsupport::SplitInput(data, size, 3);
  (void)folders::GEchoSpecialFolders(parts[0]);
  folders::GEchoHeader header = folders::ParseGEchoHeader(parts[1]);
  for (std::uint32_t offset : folders::GEchoIndexOffsets(parts[2])) {
    if (offset >= parts[1].size()) continue;
    (void)folders::GEchoFolder(parts[1].subspan(offset, std::min<std::size_t>(folders::kGEchoAreaSize,
                                                                              parts[1].size() - offset)));
  }
  (void)header;
  fuzzsupport::WriteHostFile("GE/Setup.GE", parts[0]);
  fuzzsupport::WriteHostFile("GE/AreaFile.GE", parts[1]);
  fuzzsupport::WriteHostFile("GE/AreaFile.GEX", parts[2]);
  fuzzsupport::RunQuiet({"quillbox"}, Body);
  return 0;
}
