// The help file: the page decoder over the bytes, then a page read from the
// file as the viewer reads it. The first byte chooses the page.
#include <cstdint>

#include "quillbox/menu/help_viewer.h"
#include "fuzz/fuzz_support.h"

namespace {

int g_page = 0;

int Body(const platform::Arguments&) {
  const quillbox::menu::HelpLocation where{"C:\\HELP\\", "QUILLBOX", ""};
  quillbox::menu::HelpPage page = quillbox::menu::LoadHelpPage(where, g_page);
  (void)page;
  (void)quillbox::menu::HelpLocationOf(where.programDir + where.programName + ".EXE");
  return 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzzsupport::Setup();
  if (size < 1) return 0;
  g_page = static_cast<int>(data[0]) - 2;
  std::span<const std::uint8_t> bytes(data + 1, size - 1);
  for (std::size_t at = 0; at + quillbox::menu::kHelpPageSize <= bytes.size(); at += quillbox::menu::kHelpPageSize)
    (void)quillbox::menu::DecodeHelpPage(bytes.subspan(at, quillbox::menu::kHelpPageSize));
  fuzzsupport::WriteHostFile("HELP/QUILLBOX.HLP", bytes);
  fuzzsupport::RunQuiet({"quillbox"}, Body);
  return 0;
}
