// Times whole commands, run as processes, for the benchmarks.
#pragma once

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

namespace bench {

// Runs argv with standard output sent to `outPath`, from `cwd` when one is
// given; returns its wait status.
inline int RunProcess(const std::vector<std::string>& argv, const std::string& outPath, const std::string& cwd) {
  pid_t pid = fork();
  if (pid == 0) {
    int fd = open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd >= 0) {
      dup2(fd, 1);
      close(fd);
    }
    if (!cwd.empty() && chdir(cwd.c_str()) != 0) _exit(126);
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    execvp(args[0], args.data());
    _exit(127);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  return status;
}

// Runs argv once; returns seconds taken.
inline double RunOnce(const std::vector<std::string>& argv, const std::string& outPath = "/dev/null",
                      const std::string& cwd = "") {
  auto start = std::chrono::steady_clock::now();
  RunProcess(argv, outPath, cwd);
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Runs argv once and returns its exit code (-1 when it did not exit), so a
// benchmark can see that a run worked before timing it.
inline int ExitCode(const std::vector<std::string>& argv, const std::string& outPath = "/dev/null") {
  int status = RunProcess(argv, outPath, "");
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Stops the benchmark when a run it times does not end with `expected`.
inline void Require(const std::vector<std::string>& argv, int expected = 0, const std::string& outPath = "/dev/null") {
  int code = ExitCode(argv, outPath);
  if (code != expected) {
    std::fprintf(stderr, "%s ended with %d, not %d\n", argv[0].c_str(), code, expected);
    std::exit(2);
  }
}

// The median of `runs` timings, the two commands taking turns so that both
// see the same machine.
struct Pair {
  double a = 0, b = 0;
};

inline Pair MedianPair(const std::vector<std::string>& a, const std::vector<std::string>& b, int runs,
                       const std::string& outA = "/dev/null", const std::string& outB = "/dev/null") {
  std::vector<double> ta, tb;
  RunOnce(a, outA);  // warm the page cache for both
  RunOnce(b, outB);
  for (int i = 0; i < runs; ++i) {
    ta.push_back(RunOnce(a, outA));
    tb.push_back(RunOnce(b, outB));
  }
  std::sort(ta.begin(), ta.end());
  std::sort(tb.begin(), tb.end());
  return Pair{ta[ta.size() / 2], tb[tb.size() / 2]};
}

inline void Report(const char* what, const Pair& p, const char* baseline) {
  std::printf("%-52s %9.3f ms   %-22s %9.3f ms   ratio %.2f\n", what, p.a * 1000, baseline, p.b * 1000, p.a / p.b);
}

}  // namespace bench
