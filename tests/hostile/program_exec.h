// The built executables run as a shell runs them, over the made-up system
// of hostile_fixture.h: their standard output a file, the full device, a
// closed descriptor or a pipe whose reader is gone; at most 10 s each.
#pragma once

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <ctime>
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
  kGonePipeKills, // the same with SIGPIPE at its default, which ends the program
  kPipe,          // a pipe the test reads, and may close while the program runs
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

// A started executable: its process, and the test's end of its standard
// output when that is a pipe the test reads (kPipe), else -1.
struct Started {
  pid_t pid = -1;
  int reader = -1;
};

// Starts the executable `name` with `args` in the system's work folder;
// its standard input is /dev/null, its standard error a file of the
// system's folder.
inline Started Start(const System& system, std::string_view name, const std::vector<std::string>& args,
                     Output output = Output::kFile) {
  const std::filesystem::path outFile = system.Path(".exec-out"), errFile = system.Path(".exec-err");
  int ends[2] = {-1, -1};
  const bool piped = output == Output::kGonePipe || output == Output::kGonePipeKills || output == Output::kPipe;
  if (piped && pipe(ends) == 0 && output != Output::kPipe) {
    close(ends[0]);
    ends[0] = -1;
  }
  const char* path = PathOf(name);
  std::vector<std::string> argvText{path};
  argvText.insert(argvText.end(), args.begin(), args.end());
  Started started;
  started.pid = fork();
  if (started.pid == 0) {
    int in = open("/dev/null", O_RDONLY);
    int err = open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    int out = -1;
    switch (output) {
      case Output::kFile: out = open(outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600); break;
      case Output::kFullDevice: out = open("/dev/full", O_WRONLY); break;
      case Output::kClosed: break;
      case Output::kGonePipe:
      case Output::kGonePipeKills:
      case Output::kPipe: out = ends[1]; break;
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
  if (ends[1] >= 0) close(ends[1]);
  started.reader = ends[0];
  return started;
}

// Waits for a started executable to end and gives how it ended.
inline Outcome Wait(const System& system, Started started, Output output = Output::kFile) {
  const std::filesystem::path outFile = system.Path(".exec-out"), errFile = system.Path(".exec-err");
  if (started.reader >= 0) close(started.reader);
  Outcome o;
  int status = 0;
  if (started.pid < 0 || waitpid(started.pid, &status, 0) != started.pid) return o;
  o.finished = !(WIFSIGNALED(status) && WTERMSIG(status) == SIGALRM);
  o.code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  if (output == Output::kFile) o.out = testsupport::ReadFile(outFile);
  o.err = testsupport::ReadFile(errFile);
  std::filesystem::remove(outFile);
  std::filesystem::remove(errFile);
  return o;
}

// Runs the executable to its end.
inline Outcome Exec(const System& system, std::string_view name, const std::vector<std::string>& args,
                    Output output = Output::kFile) {
  return Wait(system, Start(system, name, args, output), output);
}

// Reads the started program's standard output until it holds `text`, for
// at most 10 s; what was read is added to `seen`.
inline bool ReadUntil(const Started& started, std::string_view text, std::string& seen) {
  const time_t deadline = std::time(nullptr) + static_cast<time_t>(kAlarmSeconds);
  char buf[512];
  while (seen.find(text) == std::string::npos) {
    if (std::time(nullptr) > deadline) return false;
    const ssize_t n = read(started.reader, buf, sizeof buf);
    if (n <= 0) return false;
    seen.append(buf, static_cast<std::size_t>(n));
  }
  return true;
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
