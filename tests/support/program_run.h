// Runs a whole program in-process, as its executable does, and catches
// what it wrote and how it ended.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "common/platform/console.h"
#include "common/platform/program.h"

namespace testsupport {

struct ProgramRun {
  int code = -1;
  std::string out;     // the console's output, UTF-8
  std::string errors;  // standard error
};

// `args` begin with the program's name, which stays as given. The console
// writes colour and cursor sequences when `ansi` is set, none when it is
// false, and decides as on a real terminal when it is empty; afterwards
// it decides as on a real terminal again.
inline ProgramRun RunProgramCaught(const std::vector<std::string>& args, const platform::ProgramBody& body,
                                   std::optional<bool> ansi = false) {
  ProgramRun run;
  platform::console::ForceAnsi(ansi);
  platform::console::CaptureTo(&run.out);
  platform::CaptureErrors(&run.errors);
  run.code = platform::RunProgram(args, body, /*useRealPath=*/false);
  platform::CaptureErrors(nullptr);
  platform::console::CaptureTo(nullptr);
  platform::console::ForceAnsi(std::nullopt);
  return run;
}

}  // namespace testsupport
