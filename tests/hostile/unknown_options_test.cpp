// Arguments a program does not take: an option it does not know gets one
// line on standard error naming it and --help, exit code 2, and no file is
// touched; a Callmark task given without its "#" is said to be task 1; the
// full-screen program without a terminal says so and ends with 1.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "hostile/program_exec.h"

namespace hostile {
namespace {

struct Refused {
  const char* program;
  std::vector<std::string> args;
  const char* line;  // after "NAME: ", before " (NAME --help shows the usage)"
};

const Refused kRefused[] = {
    {"quillbox", {"--bogus"}, "unknown option --bogus"},
    {"scrivane", {"--bogus"}, "unknown option --bogus"},
    {"scrivane", {"--"}, "unknown option --"},
    {"callmark", {"--bogus", "#1", "RA"}, "unknown option --bogus"},
    {"callmark", {"#1", "RA", "--history"}, "unknown option --history"},
    {"callmark", {"#1", "--watch", "RA"}, "--watch must be the first argument"},
    {"callmark", {"--watch", "#1", "RA", "--watch"}, "--watch must be the first argument"},
    {"callmark", {"--help", "#1"}, "--help must be the only argument"},
    {"grabwise", {"--bogus"}, "unknown option --bogus"},
    {"grabwise", {"A.ZIP", "--password=x"}, "unknown option --password=x"},
    {"grabwise", {"--version", "A.ZIP"}, "--version must be the only argument"},
    {"dialnix", {"1", "--bogus"}, "unknown option --bogus"},
    {"dialnix", {"--port=1", "ATZ"}, "unknown option --port=1"},
    {"sidecar-inspect", {"--bogus"}, "unknown option --bogus"},
    {"sidecar-inspect", {"lastcall", "--all"}, "unknown option --all"},
};

TEST(UnknownOptions, EveryProgramRefusesAnOptionItDoesNotKnowAndTouchesNothing) {
  for (const Refused& r : kRefused) {
    System system;
    std::string what = r.program;
    for (const std::string& a : r.args) what += " " + a;
    const auto before = Snapshot(system);
    Outcome o = Exec(system, r.program, r.args);
    EXPECT_EQ(o.code, 2) << what << " " << o;
    EXPECT_EQ(o.out, "") << what;
    EXPECT_EQ(o.err, std::string(r.program) + ": " + r.line + " (" + r.program + " --help shows the usage)\n")
        << what;
    EXPECT_EQ(Snapshot(system), before) << what;
  }
}

// The task-1 rule is kept for a node argument without "#", and said.
TEST(UnknownOptions, CallmarkSaysThatANodeWithoutItsHashIsTaskOne) {
  System system;
  Outcome o = Exec(system, "callmark", {"2", "RA"});
  EXPECT_EQ(o.code, 0) << o;
  EXPECT_EQ(o.err, "callmark: the first argument \"2\" is not #node, so task 1 is taken\n");
  EXPECT_EQ(system.Get("IM/SYSTEM/LastCall.IM").substr(1, 7), "Ann One");  // the record of task 1

  Outcome right = Exec(system, "callmark", {"#1", "RA"});
  EXPECT_EQ(right.err, "") << right;
}

TEST(UnknownOptions, QuillboxWithoutATerminalSaysSoAndEnds) {
  System system;
  const auto before = Snapshot(system);
  Outcome o = Exec(system, "quillbox", {});
  EXPECT_EQ(o.code, 1) << o;
  EXPECT_EQ(o.out, "");
  EXPECT_EQ(o.err, "quillbox: standard input and output must be a terminal\n");
  EXPECT_EQ(Snapshot(system), before);
}

}  // namespace
}  // namespace hostile
