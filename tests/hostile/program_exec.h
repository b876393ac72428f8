// The built executables run as a shell runs them, over the made-up system
// of hostile_fixture.h: their standard output a file, the full device, a
// closed descriptor or a pipe whose reader is gone; at most 10 s each.
#pragma once

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "hostile/hostile_fixture.h"
#include "support/temp_dir.h"

namespace hostile {

// Where standard output goes.
enum class Output {
  kFile,         // a file of the test's folder
  kFullDevice,   // /dev/full: every write fails with "No space left on device"
  kClosed,       // no descriptor 1 at all
  kGonePipe,     // a pipe whose reader has closed it, SIGPIPE ignored
  kGonePipeKills // the same with SIGPIPE at its default, which ends the program
};

struct Executable {
  const char* name;
  const char* path;
};

// Every program the package installs.
inline constexpr Executable kExecutables[] = {
    {"quillbox", QUILLBOX_PATH}, {"scrivane", SCRIVANE_PATH}, {"callmark", CALLMARK_PATH},
    {"grabwise", GRABWISE_PATH}, {"dialnix", DIALNIX_PATH},   {"sidecar-inspect", INSPECT_PATH},
};

inline const char* PathOf(std::string_view name) {
  for (const Executable& e : kExecutables)
    if (name == e.name) return e.path;
  return "/nonexistent";
}

// Runs the executable `name` with `args` in `cwd`; its standard input is
// /dev/null, its standard error a file of `dir`.
inline Outcome Exec(const System& system, std::string_view name, const std::vector<std::string>& args,
                    Output output = Output::kFile) {
  const std::filesystem::path outFile = system.Path(".exec-out"), errFile = system.Path(".exec-err");
  int gone[2] = {-1, -1};
  if ((output == Output::kGonePipe || output == Output::kGonePipeKills) && pipe(gone) == 0) close(gone[0]);
  const char* path = PathOf(name);
  std::vector<std::string> argvText{path};
  argvText.insert(argvText.end(), args.begin(), args.end());
  pid_t pid = fork();
  if (pid == 0) {
    int in = open("/dev/null", O_RDONLY);
    int err = open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    int out = -1;
    switch (output) {
      case Output::kFile: out = open(outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600); break;
      case Output::kFullDevice: out = open("/dev/full", O_WRONLY); break;
      case Output::kClosed: break;
      case Output::kGonePipe:
      case Output::kGonePipeKills: out = gone[1]; break;
    }
    if (in < 0 || err < 0 || dup2(in, 0) < 0 || dup2(err, 2) < 0 || chdir(system.Path("work").c_str()) != 0) _exit(99);
    if (output == Output::kClosed) {
      close(1);
    } else if (out < 0 || dup2(out, 1) < 0) {
      _exit(99);
    }
    for (int fd = 3; fd < 64; ++fd) close(fd);
    std::signal(SIGPIPE, output == Output::kGonePipeKills ? SIG_DFL : SIG_IGN);
    alarm(kAlarmSeconds);
    std::vector<char*> argv;
    for (std::string& a : argvText) argv.push_back(a.data());
    argv.push_back(nullptr);
    execv(path, argv.data());
    _exit(98);
  }
  if (gone[1] >= 0) close(gone[1]);
  Outcome o;
  int status = 0;
  if (pid < 0 || waitpid(pid, &status, 0) != pid) return o;
  o.finished = !(WIFSIGNALED(status) && WTERMSIG(status) == SIGALRM);
  o.code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  if (output == Output::kFile) o.out = testsupport::ReadFile(outFile);
  o.err = testsupport::ReadFile(errFile);
  std::filesystem::remove(outFile);
  std::filesystem::remove(errFile);
  return o;
}

// Every file of the system with its bytes, to show that a run changed
// nothing.
inline std::map<std::string, std::string> Snapshot(const System& system) {
  std::map<std::string, std::string> files;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(system.root.path))
    if (entry.is_regular_file())
      files[std::filesystem::relative(entry.path(), system.root.path).string()] = testsupport::ReadFile(entry.path());
  return files;
}

}  // namespace hostile
