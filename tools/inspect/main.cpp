// sidecar-inspect <kind> <file>: shows a record file of the mailer for a
// person to read. Kinds: lastcall, history, folders.
#include <cstdio>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/platform/console.h"
#include "common/platform/cp437.h"
#include "common/platform/program.h"
#include "common/program_summary.h"
#include "inspect/inspect.h"

namespace {

// A word of the command line and the function that decodes that file. The shared signature lets
// main treat the kinds alike.
struct Kind {
  std::string_view name;
  std::string (*show)(std::string_view, inspect::ByteSpan);
};

// A new kind needs its row here and also a line in both kSummary and Usage, which list the kinds
// by hand.
constexpr Kind kKinds[] = {
    {"lastcall", inspect::ShowLastCall},
    {"history", inspect::ShowHistory},
    {"folders", inspect::ShowFolders},
};

constexpr common::ProgramSummary kSummary = {
    .name = "sidecar-inspect",
    .purpose = "show a record file of the InterMail mailer for a person to read",
    .synopsis = "  sidecar-inspect kind file\n"
                "  sidecar-inspect --help | -h | --version\n",
    .details = "  lastcall   LastCall.IM, LastCall.nnn (84-byte record)\n"
               "  history    Inbound.HIS, Inbound.nnn (102-byte records)\n"
               "  folders    Folder.Cfg (122-byte records)\n",
    .environment = {},
    .exitCodes = "  0     the file was shown\n"
                 "  1     the file could not be read, or standard output could not be written\n"
                 "  2     a kind or an option not known, or not two arguments (usage shown)\n",
};

// Written to standard error, so redirected output does not receive it; the value returned is the
// exit code main passes on.
int Usage() {
  std::fprintf(stderr,
               "usage: sidecar-inspect <kind> <file>\n"
               "  lastcall  LastCall.IM, LastCall.nnn (84-byte record)\n"
               "  history   Inbound.HIS, Inbound.nnn (102-byte records)\n"
               "  folders   Folder.Cfg (122-byte records)\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  platform::SetCommandName(kSummary.name);
  platform::KeepStandardFilesOpen();
  // Must come before the count of arguments: "--help" alone makes argc 2 and would otherwise end
  // in the usage text. Refused options are likewise answered before that test.
  if (std::optional<std::string> info = common::InfoRequested(argc, argv, kSummary)) return common::WriteInfo(*info);
  if (std::optional<std::string> refused = common::OptionRefused(argc, argv, kSummary)) {
    platform::ErrorLine(platform::Utf8ToCp437(*refused));
    return common::kOptionRefusedCode;
  }
  if (argc != 3) return Usage();
  const std::string_view kind = argv[1];
  const std::string path = argv[2];
  for (const Kind& k : kKinds) {
    // A kind that matches no row leaves the loop without a file being opened and ends in Usage.
    if (k.name != kind) continue;
    std::ifstream in(path, std::ios::binary);
    if (!in) {
      std::fprintf(stderr, "sidecar-inspect: cannot open %s\n", path.c_str());
      return 1;
    }
    // The whole file is held in memory because the show functions take one span and report its
    // total size. The span only points into data, so data must live until show returns; the text
    // it returns is a string of its own.
    const std::vector<char> data{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (in.bad()) {
      std::fprintf(stderr, "sidecar-inspect: cannot read %s\n", path.c_str());
      return 1;
    }
    const std::string text =
        k.show(path, inspect::ByteSpan(reinterpret_cast<const std::uint8_t*>(data.data()), data.size()));
    platform::console::WriteUtf8(text);
    return platform::FinishOutput(0);
  }
  return Usage();
}
