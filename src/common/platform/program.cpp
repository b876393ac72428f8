#include "platform/program.h"

#include <unistd.h>

#include <climits>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/console.h"
#include "platform/cp437.h"
#include "platform/dos_file.h"
#include "platform/dos_path.h"
#include "platform/stop_signals.h"

namespace platform {
namespace {

std::vector<std::string> g_args;  // code page 437
std::string* g_errorSink = nullptr;
// A real run ends with exit(): unwinding the first exception of a static
// program costs more than the whole run.
bool g_unwindOnHalt = true;
std::vector<void (*)()> g_haltHooks;
int g_stepsRunning = 0;  // RunStep calls under way

void RunHaltHooks() {
  while (!g_haltHooks.empty()) {
    void (*hook)() = g_haltHooks.back();
    g_haltHooks.pop_back();
    hook();
  }
}

std::string RealProgramPath(const std::string& argv0) {
  char buf[PATH_MAX];
  ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
  if (n > 0) return std::string(buf, static_cast<std::size_t>(n));
  char resolved[PATH_MAX];
  if (realpath(argv0.c_str(), resolved) != nullptr) return resolved;
  return argv0;
}

}  // namespace

int RunProgram(const std::vector<std::string>& args, void (*body)(), bool useRealPath) {
  g_args.clear();
  for (std::size_t i = 0; i < args.size(); ++i) {
    std::string a = args[i];
    if (i == 0 && useRealPath) a = RealProgramPath(a);
    g_args.push_back(Utf8ToCp437(a));
  }
  if (g_args.empty()) g_args.emplace_back();
  SetFileMode(kModeReadWrite);
  ForgetListings();
  int code = 0;
  try {
    body();
    RunHaltHooks();
  } catch (const ProgramExit& e) {
    code = e.code;
  }
  console::Finish();
  SetFileMode(kModeReadWrite);
  return code & 0xFF;
}

int RunMain(int argc, char** argv, void (*body)()) {
  std::vector<std::string> args(argv, argv + argc);
  g_unwindOnHalt = false;
  // A file-size limit makes a write fail (error 101) instead of killing
  // the program before it can clean up.
  std::signal(SIGXFSZ, SIG_IGN);
  InstallStopHandlers();
  int code = RunProgram(args, body, true);
  RemoveUncommittedFiles();
  return code;
}

int RunStep(const std::function<void()>& step) {
  int code = 0;
  // A step sees the folders as they are now, not as an earlier step
  // listed them: other programs change them between steps.
  ForgetListings();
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

int ParamCount() { return g_args.empty() ? 0 : static_cast<int>(g_args.size()) - 1; }

std::string ParamStr(int index) {
  if (index < 0 || static_cast<std::size_t>(index) >= g_args.size()) return {};
  return g_args[static_cast<std::size_t>(index)];
}

std::string GetEnv(std::string_view name) {
  const char* v = std::getenv(std::string(name).c_str());
  return v == nullptr ? std::string() : Utf8ToCp437(v);
}

void Halt(int code) {
  // Inside a step only the step ends: files it opened close as it unwinds,
  // and the hooks are left for the program's own end.
  if (g_stepsRunning > 0) {
    console::Flush();
    throw ProgramExit{code};
  }
  RunHaltHooks();
  if (g_unwindOnHalt) {
    console::Flush();
    throw ProgramExit{code};
  }
  RemoveUncommittedFiles();
  console::Finish();
  std::exit(code & 0xFF);
}

std::string_view ErrorText(int code) {
  switch (code) {
    case 2: return "file not found";
    case 3: return "path not found";
    case 4: return "too many open files";
    case 5: return "file access denied";
    case 100: return "disk read error";
    case 101: return "disk write error";
    case 102: return "file not assigned";
    case 103: return "file not open";
    case 104: return "file not open for input";
    case 105: return "file not open for output";
    default: return "input/output error";
  }
}

void ErrorLine(std::string_view cp437) {
  std::string line = Cp437ToUtf8(cp437);
  line += '\n';
  if (g_errorSink != nullptr) {
    *g_errorSink += line;
    return;
  }
  console::Flush();
  std::fwrite(line.data(), 1, line.size(), stderr);
  std::fflush(stderr);
}

void RunError(int code, std::string_view detail) {
  std::string line = "Runtime error " + std::to_string(code) + ": " + std::string(ErrorText(code));
  if (!detail.empty()) line += " " + std::string(detail);
  ErrorLine(line);
  Halt(code);
}

void CaptureErrors(std::string* sink) { g_errorSink = sink; }

}  // namespace platform
