// The help file: the page decoder over the bytes, then a page read from the
// file as the viewer reads it. The first byte chooses the page.
#include <cstdint>

#include "folders/shell/help_viewer.h"
#include "fuzz/fuzz_support.h"

namespace {

int g_page = 0;

void Body() {
  const quillbox::HelpLocation where{"C:\\HELP\\", "QUILLBOX", ""};
  quillbox::HelpPage page = quillbox::LoadHelpPage(where, g_page);
  (void)page;
  (void)quillbox::HelpLocationOf(where.programDir + where.programName + ".EXE");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzzsupport::Setup();
  if (size < 1) return 0;
  g_page = static_cast<int>(data[0]) - 2;
  std::span<const std::uint8_t> bytes(data + 1, size - 1);
  for (std::size_t at = 0; at + quillbox::kHelpPageSize <= bytes.size(); at += quillbox::kHelpPageSize)
    (void)quillbox::DecodeHelpPage(bytes.subspan(at, quillbox::kHelpPageSize));
  fuzzsupport::WriteHostFile("HELP/QUILLBOX.HLP", bytes);
  fuzzsupport::RunQuiet({"quillbox"}, Body);
  return 0;
}
