// Request.Cfg and the two list files (directories and aliases), one input
// split into the command line and the three files, read by the whole
// request test.
#include <cstdint>
#include <string>

#include "fuzz/fuzz_support.h"
#include "grabwise/grabwise.h"
#include "grabwise/request_entry.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzzsupport::Setup();
  auto parts = fuzzsupport::SplitInput(data, size, 4);
  for (std::size_t at = 0; at + grabwise::kRequestEntrySize <= parts[1].size(); at += grabwise::kRequestEntrySize) {
    grabwise::RequestEntry e = grabwise::ParseRequestEntry(parts[1].subspan(at, grabwise::kRequestEntrySize));
    (void)grabwise::ProtectedName(e.ProtectedFile);
  }
  fuzzsupport::WriteHostFile("IM/SYSTEM/Request.Cfg", parts[1]);
  fuzzsupport::WriteHostFile("IM/SYSTEM/REQDIRS.LST", parts[2]);
  fuzzsupport::WriteHostFile("IM/SYSTEM/ALIAS.LST", parts[3]);

  // The command line: words split at blanks; a command line holds no zero byte.
  std::vector<std::string> args{"grabwise"};
  std::string word;
  for (std::uint8_t c : parts[0]) {
    if (c == ' ') {
      if (!word.empty()) args.push_back(word);
      word.clear();
    } else if (c != 0) {
      word.push_back(static_cast<char>(c));
    }
  }
  if (!word.empty()) args.push_back(word);
  fuzzsupport::RunQuiet(args, grabwise::GrabwiseMain);
  return 0;
}
