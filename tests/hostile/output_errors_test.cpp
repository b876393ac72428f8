// Standard output that cannot be written: every program says so on
// standard error, "NAME: write error: REASON", and ends with 1, or with
// its own failure code when the run failed already. SIGPIPE at its default
// still ends a program at the first write to a pipe without a reader.
#include <gtest/gtest.h>

#include <csignal>
#include <iostream>
#include <string>
#include <vector>

#include "hostile/program_exec.h"

namespace hostile {
namespace {

struct OutputRun {
  const char* program;
  std::vector<std::string> args;
  int codeOnError;  // the exit code when the output fails
  bool ends;        // false: runs until stopped (the watch), so no plain run is tried
};

// The runs over the system; "@LASTCALL" stands for the host path of the
// task's last-call file.
std::vector<OutputRun> OutputRuns() {
  std::vector<OutputRun> runs = {
      {"scrivane", {}, 1, true},
      {"grabwise", {"*"}, 1, true},
      {"grabwise", {"B.ZIP", "!WRONG"}, 2, true},  // the password test failed already
      {"callmark", {"#1", "RA"}, 1, true},
      {"callmark", {"--watch", "#1", "RA"}, 1, false},
      {"dialnix", {}, 1, true},  // the usage
      {"sidecar-inspect", {"lastcall", "@LASTCALL"}, 1, true},
  };
  for (const Executable& e : kExecutables) {
    runs.push_back({e.name, {"--help"}, 1, true});
    runs.push_back({e.name, {"--version"}, 1, true});
  }
  return runs;
}

std::string Shown(const OutputRun& run) {
  std::string text = run.program;
  for (const std::string& a : run.args) text += " " + a;
  return text;
}

struct Fault {
  Output output;
  const char* reason;  // nullptr: the program is ended by SIGPIPE
};

constexpr Fault kFaults[] = {
    {Output::kFullDevice, "No space left on device"},
    {Output::kClosed, "Bad file descriptor"},
    {Output::kGonePipe, "Broken pipe"},
    {Output::kGonePipeKills, nullptr},
};

TEST(OutputErrors, EveryProgramReportsAnOutputThatCouldNotBeWritten) {
  for (const Fault& fault : kFaults)
    if (const char* missing = OutputMissing(fault.output)) std::cout << "note: " << missing << ": not tried\n";
  for (const OutputRun& plain : OutputRuns()) {
    System system;
    // b.zip is protected: the mailer keeps the names it compares in lower case.
    system.Put("IM/SYSTEM/Request.Cfg",
               testsupport::Bytes(59, 0).Z(0, "C:\\FILES\\b.zip", 41).Z(41, "secret", 17).U8(58, 1));
    OutputRun run = plain;
    for (std::string& a : run.args)
      if (a == "@LASTCALL") a = system.Path("IM/SYSTEM/LastCall.IM").string();
    const std::string what = Shown(run);
    if (run.ends) {
      // Written into a file, the same run succeeds or fails as it does.
      Outcome ok = Exec(system, run.program, run.args);
      EXPECT_EQ(ok.code, run.codeOnError == 1 ? 0 : run.codeOnError) << what << " " << ok;
      EXPECT_FALSE(ok.out.empty()) << what;
      EXPECT_EQ(ok.err.find("write error"), std::string::npos) << what << " " << ok;
    }
    for (const Fault& fault : kFaults) {
      if (OutputMissing(fault.output) != nullptr) continue;
      Outcome o = Exec(system, run.program, run.args, fault.output);
      ASSERT_TRUE(o.finished) << what << " " << o;
      if (fault.reason == nullptr) {
#ifndef _WIN32
        EXPECT_EQ(o.code, 128 + SIGPIPE) << what << " " << o;
#endif
        EXPECT_EQ(o.err.find("write error"), std::string::npos) << what << " " << o;
        continue;
      }
      const std::string line = std::string(run.program) + ": write error: " + fault.reason + "\n";
      EXPECT_EQ(o.code, run.codeOnError) << what << " " << o;
      ASSERT_GE(o.err.size(), line.size()) << what << " " << o;
      // The run's own failure line may come first; the write error is the
      // last word, and said once.
      EXPECT_EQ(o.err.substr(o.err.size() - line.size()), line) << what << " " << o;
      EXPECT_EQ(o.err.find("write error"), o.err.size() - line.size() + line.find("write error")) << what << " " << o;
    }
  }
}

// A closed standard output is no free descriptor for the files a program
// opens: the export holds the export alone, not the screen.
TEST(OutputErrors, AClosedOutputLeavesTheFilesOfTheRunAsTheyAre) {
  if (const char* missing = OutputMissing(Output::kClosed)) GTEST_SKIP() << missing;
  System system;
  ASSERT_EQ(Exec(system, "scrivane", {}).code, 0);
  const std::string exported = system.Get("IM/IntrMail.TCF");
  system.Put("IM/IntrMail.TCF", testsupport::Bytes().Raw(0, "the previous export\r\n"));
  Outcome o = Exec(system, "scrivane", {}, Output::kClosed);
  EXPECT_EQ(o.code, 1) << o;
  EXPECT_EQ(system.Get("IM/IntrMail.TCF"), exported);
}

}  // namespace
}  // namespace hostile

namespace hostile {
namespace {

// The watch checks each line it shows: a reader that goes away after the
// waiting line ends the watch at the next recorded call, whose records are
// written all the same.
TEST(OutputErrors, TheWatchEndsAtTheFirstLineItCannotShow) {
  System system;
  Started watch = Start(system, "callmark", {"--watch", "#1", "RA"}, Output::kPipe);
  std::string seen;
  ASSERT_TRUE(ReadUntil(watch, "Waiting for calls", seen)) << seen;
  CloseReader(watch);
  system.Put("RA/LastCall.BBS", RaCaller(1, "Bob Two", 11));
  Outcome o = Wait(system, watch, Output::kPipe);
  ASSERT_TRUE(o.finished) << o;
  EXPECT_EQ(o.code, 1) << o;
  EXPECT_EQ(o.err, "callmark: write error: Broken pipe\n");
  EXPECT_EQ(system.Get("IM/SYSTEM/LastCall.IM").substr(1, 7), "Bob Two");
}

}  // namespace
}  // namespace hostile
