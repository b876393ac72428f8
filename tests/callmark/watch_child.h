// A Callmark watch in a child process of the test: its standard output
// read through a pipe, its standard error kept in a file.
#pragma once

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <functional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "callmark/callmark_fixture.h"
#ifdef _WIN32
#include "common/platform/win32/stop_events.h"
#endif

namespace testsupport {

using Clock = std::chrono::steady_clock;

inline void Pause(int milliseconds) { std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds)); }

// What the watch has printed so far, and the waits on it; each host's
// child reads more of it with ReadFor(milliseconds), false once the
// output has ended.
template <class Child>
struct WatchOutput {
  std::string text;

  std::size_t Count(std::string_view needle) const {
    std::size_t count = 0;
    for (std::size_t at = text.find(needle); at != std::string::npos; at = text.find(needle, at + 1)) ++count;
    return count;
  }
  // Waits until the output holds `needle` `count` times; false after 10 s.
  bool WaitFor(std::string_view needle, std::size_t count = 1) {
    auto end = Clock::now() + std::chrono::seconds(10);
    while (Count(needle) < count && Clock::now() < end)
      if (!Self().ReadFor(50)) break;
    return Count(needle) >= count;
  }
  // Reads for a while and tells whether the output stayed as it was.
  bool StaysQuiet(int milliseconds) {
    std::size_t before = text.size();
    auto end = Clock::now() + std::chrono::milliseconds(milliseconds);
    while (Clock::now() < end)
      if (!Self().ReadFor(50)) break;
    return text.size() == before;
  }

 private:
  Child& Self() { return static_cast<Child&>(*this); }
};

#ifdef _WIN32

// On Windows, with no fork, the watch runs on a thread of the test's own
// process, its standard output a pipe the test reads; it is stopped as the
// console stops it, through the control handler.
struct WatchChild : WatchOutput<WatchChild> {
  int exitCode = -1;

  WatchChild(const CallmarkSystem&, std::vector<std::string> args) {
    CreatePipe(&reader_, &writer_, nullptr, 1 << 16);
    before_ = GetStdHandle(STD_OUTPUT_HANDLE);
    SetStdHandle(STD_OUTPUT_HANDLE, writer_);
    platform::console::CaptureTo(nullptr);
    platform::CaptureErrors(&errors_);
    platform::console::ForceAnsi(false);
    args.insert(args.begin(), "callmark");
    thread_ = std::thread([this, args] {
      code_ = platform::RunProgram(args, callmark::CallmarkMain, false);
      ended_ = true;
      CloseHandle(writer_);  // the test reads to the end of the pipe
    });
  }
  ~WatchChild() {
    if (thread_.joinable()) Stop();
    platform::CaptureErrors(nullptr);
    platform::console::ForceAnsi(std::nullopt);
    CloseHandle(reader_);
  }
  WatchChild(const WatchChild&) = delete;
  WatchChild& operator=(const WatchChild&) = delete;

  // Reads output until the time runs out; false once the pipe is closed.
  bool ReadFor(int milliseconds) {
    const auto end = Clock::now() + std::chrono::milliseconds(milliseconds);
    for (;;) {
      DWORD ready = 0;
      if (!PeekNamedPipe(reader_, nullptr, 0, nullptr, &ready, nullptr)) return false;
      if (ready > 0) {
        char buf[4096];
        DWORD n = 0;
        if (!::ReadFile(reader_, buf, std::min<DWORD>(ready, sizeof buf), &n, nullptr)) return false;
        text.append(buf, n);
        return true;
      }
      if (Clock::now() >= end) return true;
      Pause(10);
    }
  }
  // Gives the control handler `event` (Ctrl-C, Ctrl-Break; none for -1)
  // once the watch waits for it, and waits for the end: the exit code.
  int Stop(int event = CTRL_C_EVENT) {
    if (event >= 0) {
      const auto end = Clock::now() + std::chrono::seconds(10);
      while (!ended_ && !platform::win32::WatchingStops() && Clock::now() < end) Pause(10);
      if (!ended_ && platform::win32::WatchingStops()) platform::win32::OnConsoleControl(static_cast<DWORD>(event));
    }
    thread_.join();
    SetStdHandle(STD_OUTPUT_HANDLE, before_);
    while (ReadFor(100)) {  // the rest, up to the end of the pipe
    }
    exitCode = code_;
    return exitCode;
  }
  bool Running() const { return !ended_; }
  std::string Errors() const { return ended_ ? errors_ : "(still running)"; }

 private:
  HANDLE reader_ = nullptr;
  HANDLE writer_ = nullptr;
  HANDLE before_ = nullptr;
  std::thread thread_;
  std::atomic<bool> ended_{false};
  int code_ = -1;
  std::string errors_;
};

#else

struct WatchChild : WatchOutput<WatchChild> {
  pid_t pid = -1;
  int out = -1;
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

#endif

}  // namespace testsupport
