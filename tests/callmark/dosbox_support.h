// DOSBox for the tests: found on PATH, started headless (SDL's dummy video
// and audio drivers) with a drive C: and the commands of its start, waited
// for with a limit.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

namespace testsupport {

inline bool ProgramOnPath(const std::string& program) {
  const char* path = std::getenv("PATH");
  std::string list = path != nullptr ? path : "/usr/bin:/bin";
  for (std::size_t from = 0; from <= list.size();) {
    std::size_t to = list.find(':', from);
    if (to == std::string::npos) to = list.size();
    std::string dir = list.substr(from, to - from);
    if (!dir.empty() && access((dir + "/" + program).c_str(), X_OK) == 0) return true;
    from = to + 1;
  }
  return false;
}

// The settings of a DOSBox that mounts `driveC` as C:, runs `commands`
// and ends.
inline std::string DosboxConf(const std::filesystem::path& driveC, const std::vector<std::string>& commands) {
  std::string conf = "[sdl]\noutput=surface\n[mixer]\nnosound=true\n[speaker]\npcspeaker=false\n[autoexec]\n";
  conf += "mount c \"" + driveC.string() + "\"\nc:\n";
  for (const std::string& c : commands) conf += c + "\n";
  return conf + "exit\n";
}

// Starts DOSBox on `home`/dosbox.conf, its output in `home`/dosbox.log and
// its own settings file in `home`. Returns its process id.
inline pid_t StartDosbox(const std::filesystem::path& home) {
  std::fflush(stdout);
  pid_t pid = fork();
  if (pid == 0) {
    int none = open("/dev/null", O_RDONLY);
    int log = open((home / "dosbox.log").c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
    if (none < 0 || log < 0) _exit(126);
    dup2(none, 0);
    dup2(log, 1);
    dup2(log, 2);
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    setenv("HOME", home.c_str(), 1);
    std::string confPath = (home / "dosbox.conf").string();
    execlp("dosbox", "dosbox", "-conf", confPath.c_str(), "-noconsole", "-exit", static_cast<char*>(nullptr));
    _exit(127);
  }
  return pid;
}

// Waits for a child: its exit code, or -1 (and the child killed) when it
// had not ended after `seconds`, or ended by a signal.
inline int WaitForEnd(pid_t pid, int seconds) {
  auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  int status = 0;
  while (waitpid(pid, &status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() > end) {
      kill(pid, SIGKILL);
      waitpid(pid, &status, 0);
      return -1;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace testsupport
