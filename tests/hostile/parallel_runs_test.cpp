// Rule: parallel runs lose nothing. Four runs of Callmark at once, each
// with callers of its own, append every call to the one history file, and
// the last-call file ends as one of the callers wrote it, whole.
#include <gtest/gtest.h>

#include <atomic>
#include <set>
#include <thread>

#include "hostile/hostile_fixture.h"
#ifdef _WIN32
#include "hostile/program_exec.h"
#endif

namespace {

using hostile::System;

constexpr int kRunners = 4;
constexpr int kRunsEach = 50;
constexpr std::size_t kHistoryRecordSize = 102;  // name length at 20, name at 21
// Caller files stamped after any run's last-call write, so every run records.
constexpr std::time_t kFuture = 2000000000;  // May 2033

std::string CallerName(int runner, int run) { return "Caller " + std::to_string(runner) + "-" + std::to_string(run); }

// Every call of every run once in the history, and the last-call file
// whole.
void ExpectEveryCallOnce(const System& s) {
  const std::string history = s.Get("IM/SYSTEM/Inbound.HIS");
  ASSERT_EQ(history.size() % kHistoryRecordSize, 0u);
  std::multiset<std::string> names;
  for (std::size_t at = 0; at < history.size(); at += kHistoryRecordSize)
    names.insert(history.substr(at + 21, static_cast<unsigned char>(history[at + 20])));
  std::multiset<std::string> expected;
  for (int r = 0; r < kRunners; ++r)
    for (int run = 0; run < kRunsEach; ++run) expected.insert(CallerName(r, run));
  EXPECT_EQ(names.size(), expected.size());
  EXPECT_EQ(names, expected);
  const std::string last = s.Get("IM/SYSTEM/LastCall.IM");
  ASSERT_EQ(last.size(), 84u);
  EXPECT_EQ(last.substr(1, 7), "Caller ") << "a whole record of one of the callers";
}

#ifdef _WIN32

// Windows has no fork: each runner is a thread of the test that starts
// Callmark's executable again and again, with RA naming its own folder.
TEST(ParallelRuns, FourCallmarksAtOnceLoseNoHistoryRecord) {
  System s;
  std::atomic<int> failures{0};
  std::vector<std::thread> runners;
  for (int r = 0; r < kRunners; ++r) {
    runners.emplace_back([&s, &failures, r] {
      const std::string folder = "RA" + std::to_string(r);
      for (int run = 0; run < kRunsEach; ++run) {
        s.Put(folder + "/LastCall.BBS",
              hostile::RaCaller(1, CallerName(r, run), static_cast<std::uint16_t>(run + 1)));
        hostile::SetModified(s.Path(folder + "/LastCall.BBS"), kFuture + run);
        const hostile::Outcome o =
            hostile::Exec(s, "callmark", {"#1", "RA", "/History"}, hostile::Output::kFile, {{"RA", "C:\\" + folder}});
        failures += o.code != 0;
      }
    });
  }
  for (std::thread& runner : runners) runner.join();
  EXPECT_EQ(failures, 0) << "runs failed";
  ExpectEveryCallOnce(s);
}

#else

// One runner: `kRunsEach` Callmark runs, one after the other, each with a
// caller of its own in its own BBS folder; it starts when `go` is closed.
[[noreturn]] void Runner(const System& s, int runner, int go) {
  char byte;
  ssize_t n = read(go, &byte, 1);
  (void)n;
  const std::string folder = "RA" + std::to_string(runner);
  setenv("RA", ("C:\\" + folder).c_str(), 1);
  int failures = 0;
  for (int run = 0; run < kRunsEach; ++run) {
    s.Put(folder + "/LastCall.BBS", hostile::RaCaller(1, CallerName(runner, run), static_cast<std::uint16_t>(run + 1)));
    hostile::SetModified(s.Path(folder + "/LastCall.BBS"), kFuture + run);
    hostile::Outcome o = s.Run([] { return hostile::Callmark({"#1", "RA", "/History"}); });
    failures += o.code != 0;
  }
  _exit(failures);
}

TEST(ParallelRuns, FourCallmarksAtOnceLoseNoHistoryRecord) {
  System s;
  int go[2];
  ASSERT_EQ(pipe(go), 0);
  std::vector<pid_t> runners;
  for (int r = 0; r < kRunners; ++r) {
    pid_t pid = fork();
    if (pid == 0) {
      close(go[1]);
      Runner(s, r, go[0]);
    }
    runners.push_back(pid);
  }
  close(go[0]);
  close(go[1]);  // all start together
  for (pid_t pid : runners) {
    int status = 0;
    waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "runs failed: " << status;
  }
  ExpectEveryCallOnce(s);
}

#endif

}  // namespace
