// The BBS caller files: LastCall.BBS, Callers.BBS (both modes), LastOn.Dat,
// and MakeWild.Dat with NodeInfo.Dat (split), each read by the whole
// last-call program. The first byte chooses the mode, the second the node,
// the third whether the history file is written too.
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz/fuzz_support.h"
#include "callmark/callmark.h"
#include "callmark/readers.h"

namespace {

struct Mode {
  const char* keyword;
  const char* file;  // nullptr: MakeWild.Dat and NodeInfo.Dat
};
const Mode kModes[] = {
    {"RA", "RA/LastCall.BBS"}, {"SBBS", "SBBS/Callers.BBS"}, {"SUPER", "SBBS/Callers.BBS"},
    {"TG", "TG/LastOn.Dat"},   {"WC", nullptr},
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzzsupport::Setup();
  if (size < 3) return 0;
  const Mode& mode = kModes[data[0] % 5];
  const std::string node = "#" + std::to_string(static_cast<int>(data[1]) - 16);
  const bool history = (data[2] & 1) != 0;
  std::span<const std::uint8_t> bytes(data + 3, size - 3);

  // The record texts straight from the bytes.
  for (std::size_t at = 0; at < bytes.size() && at < 160; ++at) {
    std::string_view text = callmark::CallerText(bytes, at);
    std::uint16_t b = 0, c = 0;
    callmark::SuperNumbers(text, b, c);
  }

  if (mode.file != nullptr) {
    fuzzsupport::WriteHostFile(mode.file, bytes);
  } else {
    auto parts = fuzzsupport::SplitInput(bytes.data(), bytes.size(), 2);
    fuzzsupport::WriteHostFile("WC/MakeWild.Dat", parts[0]);
    fuzzsupport::WriteHostFile("WC/NodeInfo.Dat", parts[1]);
  }
  std::vector<std::string> args{"callmark", node, mode.keyword};
  if (history) args.push_back("/History");
  fuzzsupport::RunQuiet(args, callmark::CallmarkMain);
  return 0;
}
