// The text-file line reader: every line of a file, cut to a capacity the
// first byte chooses.
#include <cstdint>
#include <string>

#include "common/platform/text_file.h"
#include "fuzz/fuzz_support.h"

namespace {

std::size_t g_capacity = 255;

int Body(const platform::Arguments&) {
  platform::TextFile t;
  if (platform::OpenText(t, "C:\\LINES.TXT") != 0) return 0;
  std::string line;
  while (!platform::TextEofOrHalt(t) && platform::ReadLineOrHalt(t, line, g_capacity)) {
  }
  platform::CloseTextOrHalt(t);
  return 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzzsupport::Setup();
  if (size < 1) return 0;
  g_capacity = data[0];
  fuzzsupport::WriteHostFile("LINES.TXT", std::span<const std::uint8_t>(data + 1, size - 1));
  fuzzsupport::RunQuiet({"lines"}, Body);
  return 0;
}
