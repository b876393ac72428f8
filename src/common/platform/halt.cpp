#include "common/platform/halt.h"

#include <cstring>
#include <string>
#include <vector>

#include "common/platform/console.h"
#include "common/platform/dos_error.h"
#include "common/platform/dos_path.h"
#include "common/platform/error_line.h"
#include "common/platform/stop_signals.h"

namespace platform {
namespace {

std::vector<void (*)()> g_haltHooks;
int g_stepsRunning = 0;  // RunStep calls under way

}  // namespace

void RunHaltHooks() {
  while (!g_haltHooks.empty()) {
    void (*hook)() = g_haltHooks.back();
    g_haltHooks.pop_back();
    hook();
  }
}

int RunStep(const std::function<void()>& step) {
  int code = 0;
  // A step sees the folders as they are now, not as an earlier step
  // listed them: other programs change them between steps.
  ForgetListings();
  ForgetHostReason();
  ++g_stepsRunning;
  try {
    step();
  } catch (const ProgramExit& e) {
    code = e.code;
  } catch (...) {
    --g_stepsRunning;
    throw;
  }
  --g_stepsRunning;
  return code & 0xFF;
}

void OnHalt(void (*hook)()) { g_haltHooks.push_back(hook); }

void Halt(int code) {
  // Inside a step only the step ends: files it opened close as it unwinds,
  // and the hooks are left for the program's own end.
  if (g_stepsRunning > 0) {
    console::Flush();
    throw ProgramExit{code};
  }
  RunHaltHooks();
  console::Flush();
  throw ProgramExit{code};
}

void FlushOutputOrEnd() {
  console::Flush();
  if (console::OutputError() != 0) Halt(1);
}

int FinishOutput(int code) {
  console::Finish();
  const int error = console::TakeOutputError();
  if (error == 0) return code;
  ErrorLine(std::string(CommandName()) + ": write error: " + std::strerror(error));
  return (code & 0xFF) == 0 ? 1 : code;
}

void RunError(int code, std::string_view detail) {
  std::string line = "Runtime error " + std::to_string(code) + ": " + std::string(ErrorText(code));
  if (!detail.empty()) line += " " + std::string(detail);
  // The number is DOS's; the host's own words say what went wrong.
  if (std::string reason = HostReason(code); !reason.empty()) line += " (" + reason + ")";
  ForgetHostReason();
  ErrorLine(line);
  Halt(code);
}

}  // namespace platform
