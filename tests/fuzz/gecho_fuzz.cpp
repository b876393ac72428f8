// Setup.GE, AreaFile.GE and AreaFile.GEX, one input split into the three:
// the record readers over the bytes, then the whole conversion.
#include <cstdint>

#include "quillbox/converters.h"
#include "quillbox/gecho_areas.h"
#include "fuzz/folder_status.h"
#include "fuzz/fuzz_support.h"

namespace {

const quillbox::FolderSetup kSetup{"C:\\IM\\SYSTEM\\Folder.Cfg", "Quillbox.Dat"};

// A conversion that reports a failure still ends with 0; its text shows only under FUZZ_VERBOSE.
int Body(const platform::Arguments&) {
  fuzzsupport::QuietStatus status;
  status.Failed(quillbox::ConvertGEcho(kSetup, status));
  return 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzzsupport::Setup();
  // An input with fewer than two separators still gives three parts, the missing ones empty, so
  // the indexing below holds.
  auto parts = fuzzsupport::SplitInput(data, size, 3);
  (void)quillbox::GEchoSpecialFolders(parts[0]);
  quillbox::GEchoHeader header = quillbox::ParseGEchoHeader(parts[1]);
  for (std::uint32_t offset : quillbox::GEchoIndexOffsets(parts[2])) {
    // Offsets come from the input's own index. With 100 area bytes, offset 99 passes a one-byte
    // record, while 100 is skipped; beyond that the subtraction would wrap.
    if (offset >= parts[1].size()) continue;
    (void)quillbox::GEchoFolder(parts[1].subspan(offset, std::min<std::size_t>(quillbox::kGEchoAreaSize,
                                                                              parts[1].size() - offset)));
  }
  (void)header;
  // Body takes no bytes itself, so all three files must be in place before it runs.
  fuzzsupport::WriteHostFile("GE/Setup.GE", parts[0]);
  fuzzsupport::WriteHostFile("GE/AreaFile.GE", parts[1]);
  fuzzsupport::WriteHostFile("GE/AreaFile.GEX", parts[2]);
  fuzzsupport::RunQuiet({"quillbox"}, Body);
  return 0;
}
