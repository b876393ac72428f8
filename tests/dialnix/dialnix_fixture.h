// Runs Dialnix in-process and collects its screen and standard error.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "common/frame.h"
#include "common/platform/console.h"
#include "common/fossil/fossil.h"
#include "common/platform/program.h"
#include "dialnix/dialnix.h"
#include "support/program_run.h"

namespace dialnix::testing {

struct RunResult {
  int code = -1;
  std::string screen;  // UTF-8, no colour sequences
  std::string errors;
};

inline RunResult RunDialnix(const std::vector<std::string>& args) {
  std::vector<std::string> argv = {"dialnix"};
  argv.insert(argv.end(), args.begin(), args.end());
  testsupport::ProgramRun run = testsupport::RunProgramCaught(argv, DialnixMain);
  RunResult r{run.code, std::move(run.out), std::move(run.errors)};
  // A run that ended early leaves its port initialised, as on DOS; the
  // next test starts without it.
  platform::fossil::CloseAllLines();
  return r;
}

// The start-up screen and the extra empty line.
inline std::string Header() {
  return "Modem Commander for InterMail \u2219 v .90\n" + std::string(common::NoticeLine()) + "\n\n\n";
}

inline std::string Usage() {
  return "        Dialnix.Exe port command [log file]\n\n        Ex: Dialnix 1 AT&V Modem.Log\n";
}

inline std::string DriverMissing() { return "\n\u25a0 Fossil driver must be loaded. \u25a0\n"; }

// The line shown before the command is sent; its carriage return acts.
inline std::string Processing(const std::string& command) { return "Processing command: " + command + "\r\n"; }

}  // namespace dialnix::testing
