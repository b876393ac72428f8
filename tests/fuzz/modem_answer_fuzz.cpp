// The modem's answer: the whole of Dialnix through the host's FOSSIL
// driver, on a pseudo-terminal that holds the answer before the run
// starts. The first byte chooses the port (bit 1: one whose line does not
// exist) and whether the answer is logged (bit 0); the rest is the command
// and the answer, split. The log's name is fixed: a name from the input
// could point anywhere on the host.
#include <stdlib.h>

#include <cstdint>
#include <string>

#include "common/fossil/fossil.h"
#include "common/fossil/fossil_line.h"
#include "fuzz/fuzz_line.h"
#include "fuzz/fuzz_support.h"
#include "dialnix/dialnix.h"
#include "dialnix/run_command.h"

namespace {

void SetUpOnce() {
  static const bool done = [] {
    setenv("FOSSIL_COM1", fuzzsupport::OwnLine().path.c_str(), 1);
    setenv("FOSSIL_COM2", (fuzzsupport::Root() / "NOLINE").c_str(), 1);
    // No waits: the answer is on the line before the command goes out.
    // A smaller cap than a run's keeps one input from taking long, and
    // reaches the cap's own path.
    dialnix::AnswerTiming timing;
    timing.answerWaitMs = 0;
    timing.characterWaitMs = 0;
    timing.collectMs = 2000;
    timing.collectBytes = 1024;
    dialnix::SetTimingForTest(timing);
    platform::fossil::SetSendWaitForTest(100);
    return true;
  }();
  (void)done;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzzsupport::Setup();
  SetUpOnce();
  if (size < 1) return 0;
  const bool log = (data[0] & 1) != 0;
  const char* port = (data[0] & 2) != 0 ? "2" : "1";
  auto parts = fuzzsupport::SplitInput(data + 1, size - 1, 2);
  // A command line holds no zero byte.
  std::string command;
  for (std::uint8_t c : parts[0])
    if (c != 0) command.push_back(static_cast<char>(c));
  fuzzsupport::Prefill(parts[1]);

  std::vector<std::string> args{"dialnix", port};
  if (!command.empty()) args.push_back(command);
  if (log && !command.empty()) args.push_back("C:\\MODEM.LOG");
  fuzzsupport::RunQuiet(args, dialnix::DialnixMain);
  // A run that ended early (the usage after the port) leaves the port
  // initialised, as on DOS: the next run starts without it.
  platform::fossil::CloseAllLines();
  return 0;
}
