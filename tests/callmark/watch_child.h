// A Callmark watch in a child process of the test: its standard output
// read through a pipe, its standard error kept in a file.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "callmark/callmark_fixture.h"

namespace testsupport {

using Clock = std::chrono::steady_clock;

inline void Pause(int milliseconds) { std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds)); }

struct WatchChild {
  pid_t pid = -1;
  int out = -1;
  std::string text;
  std::filesystem::path errorsFile;
  int exitCode = -1;

  // The child runs `body` with its output redirected; it must not return.
  WatchChild(const std::filesystem::path& errors, const std::function<void()>& body) {
    errorsFile = errors;
    int fds[2];
    if (pipe(fds) != 0) return;
    std::fflush(stdout);
    std::fflush(stderr);
    pid = fork();
    if (pid == 0) {
      dup2(fds[1], 1);
      close(fds[0]);
      close(fds[1]);
      int err = open(errorsFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
      if (err >= 0) dup2(err, 2);
      alarm(120);  // a watch that never ends must not hold the test run
      body();
      _exit(127);
    }
    close(fds[1]);
    out = fds[0];
  }
  ~WatchChild() {
    if (exitCode < 0 && pid > 0) {
      kill(pid, SIGKILL);
      waitpid(pid, nullptr, 0);
    }
    if (out >= 0) close(out);
  }
  // Callmark's whole program in the child, as the command line gives it,
  // after `prepare` (setting a signal's disposition, say).
  WatchChild(const CallmarkSystem& s, std::vector<std::string> args, void (*prepare)() = nullptr)
      : WatchChild(s.root / "watch-errors.txt", [&args, prepare] {
          if (prepare != nullptr) prepare();
          platform::console::CaptureTo(nullptr);
          platform::CaptureErrors(nullptr);
          platform::console::ForceAnsi(false);
          args.insert(args.begin(), "callmark");
          _exit(platform::RunProgram(args, callmark::CallmarkMain, false));
        }) {}
  WatchChild(const WatchChild&) = delete;
  WatchChild& operator=(const WatchChild&) = delete;

  // Reads output until the time runs out; false once the pipe is closed.
  bool ReadFor(int milliseconds) {
    struct pollfd p = {out, POLLIN, 0};
    if (poll(&p, 1, milliseconds) <= 0) return true;
    char buf[4096];
    ssize_t n = read(out, buf, sizeof buf);
    if (n <= 0) return false;
    text.append(buf, static_cast<std::size_t>(n));
    return true;
  }
  std::size_t Count(std::string_view needle) const {
    std::size_t count = 0;
    for (std::size_t at = text.find(needle); at != std::string::npos; at = text.find(needle, at + 1)) ++count;
    return count;
  }
  // Waits until the output holds `needle` `count` times; false after 10 s.
  bool WaitFor(std::string_view needle, std::size_t count = 1) {
    auto end = Clock::now() + std::chrono::seconds(10);
    while (Count(needle) < count && Clock::now() < end)
      if (!ReadFor(50)) break;
    return Count(needle) >= count;
  }
  // Reads for a while and tells whether the output stayed as it was.
  bool StaysQuiet(int milliseconds) {
    std::size_t before = text.size();
    auto end = Clock::now() + std::chrono::milliseconds(milliseconds);
    while (Clock::now() < end)
      if (!ReadFor(50)) break;
    return text.size() == before;
  }
  // Sends `sig` (none for 0) and waits for the end: the exit code, or 128 +
  // the signal that ended the child.
  int Stop(int sig = SIGTERM) {
    if (sig != 0) kill(pid, sig);
    int status = 0;
    waitpid(pid, &status, 0);
    for (int i = 0; i < 100 && ReadFor(100); ++i) {  // the rest, up to the end of the pipe
    }
    exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return exitCode;
  }
  // Whether the child has not ended yet (its end is left for Stop to take).
  bool Running() const {
    siginfo_t info{};
    return waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT) == 0 && info.si_pid == 0;
  }
  std::string Errors() const { return ReadFile(errorsFile); }
};

}  // namespace testsupport
