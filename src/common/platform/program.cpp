#include "common/platform/program.h"

#include <unistd.h>

#include <climits>
#include <csignal>
#include <cstdlib>
#include <string>

#include "common/platform/console.h"
#include "common/platform/cp437.h"
#include "common/platform/dos_file.h"
#include "common/platform/dos_path.h"
#include "common/platform/stop_signals.h"

namespace platform {
namespace {

std::vector<std::string> g_args;  // code page 437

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
  EndProcessOnHalt();
  // A file-size limit makes a write fail (error 101) instead of killing
  // the program before it can clean up.
  std::signal(SIGXFSZ, SIG_IGN);
  InstallStopHandlers();
  int code = RunProgram(args, body, true);
  RemoveUncommittedFiles();
  return code;
}

int ParamCount() { return g_args.empty() ? 0 : static_cast<int>(g_args.size()) - 1; }

std::string ParamStr(int index) {
  if (index < 0 || static_cast<std::size_t>(index) >= g_args.size()) return {};
  return g_args[static_cast<std::size_t>(index)];
}

std::string GetEnv(std::string_view name) {
  const char* v = std::getenv(std::string(name).c_str());
  return v == nullptr ? std::string() : Utf8ToCp437(v);
}

}  // namespace platform
