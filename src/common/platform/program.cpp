// The process around a program on POSIX: its real path, its standard
// files, its signals and its environment.
#include "common/platform/program.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <string>

#include "common/platform/console.h"
#include "common/platform/cp437.h"
#include "common/platform/stop_signals.h"

namespace platform {

std::string RealProgramPath(const std::string& argv0, const char* selfLink) {
  char buf[PATH_MAX];
  ssize_t n = readlink(selfLink, buf, sizeof buf - 1);
  if (n > 0) return std::string(buf, static_cast<std::size_t>(n));
  char resolved[PATH_MAX];
  if (argv0.find('/') != std::string::npos)
    return realpath(argv0.c_str(), resolved) != nullptr ? std::string(resolved) : argv0;
  // A bare name was found in PATH by whoever started the program: look
  // the same way.
  const char* path = std::getenv("PATH");
  std::string_view dirs = path != nullptr ? path : "";
  while (!argv0.empty()) {
    const std::size_t colon = dirs.find(':');
    std::string dir(dirs.substr(0, colon));
    const std::string candidate = (dir.empty() ? std::string(".") : dir) + "/" + argv0;
    struct stat st {};
    if (stat(candidate.c_str(), &st) == 0 && S_ISREG(st.st_mode) && access(candidate.c_str(), X_OK) == 0 &&
        realpath(candidate.c_str(), resolved) != nullptr)
      return resolved;
    if (colon == std::string_view::npos) break;
    dirs.remove_prefix(colon + 1);
  }
  return argv0;
}

void KeepStandardFilesOpen() {
  static bool done = false;
  if (done) return;
  done = true;
  for (int fd = 0; fd <= 2; ++fd) {
    if (fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
    // A closed standard file gets /dev/null in its place, so no file the
    // program opens takes its number and receives the screen or the
    // error lines. What was meant for a closed standard output is a
    // write error all the same.
    const int null = open("/dev/null", fd == 0 ? O_RDONLY : O_WRONLY);
    if (null >= 0 && null != fd) {
      dup2(null, fd);
      close(null);
    }
    if (fd == STDOUT_FILENO) console::MarkOutputClosed();
  }
}

int RunMain(int argc, char** argv, const ProgramBody& body) {
  std::vector<std::string> args(argv, argv + argc);
  KeepStandardFilesOpen();
  // A file-size limit makes a write fail (error 101) instead of killing
  // the program before it can clean up.
  std::signal(SIGXFSZ, SIG_IGN);
  InstallStopHandlers();
  int code = RunProgram(args, body, true);
  RemoveUncommittedFiles();
  return code;
}

std::string GetEnv(std::string_view name) {
  const char* v = std::getenv(std::string(name).c_str());
  return v == nullptr ? std::string() : Utf8ToCp437(v);
}

}  // namespace platform
