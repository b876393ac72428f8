#include "common/platform/program.h"

#include <gtest/gtest.h>

#ifdef _WIN32
#include <windows.h>
#include <shellapi.h>
#else
#include <sys/resource.h>
#include <sys/wait.h>
#endif

#include <filesystem>

#include "bytes/byte_writer.h"
#include "common/platform/console.h"
#include "common/platform/dos_file.h"
#include "common/platform/file_replace.h"
#include "support/temp_dir.h"

namespace {

std::string g_seen;

int ShowArguments(const platform::Arguments& args) {
  g_seen = std::to_string(args.Count());
  for (int i = 1; i <= 3; ++i) g_seen += "|" + args[i];
  platform::Halt(7);
}

TEST(Program, ArgumentsArriveInCodePage437AndAbsentOnesAreEmpty) {
  int code = platform::RunProgram({"prog", "K\xC3\xB6ln", "\xE6\x97\xA5"}, ShowArguments, false);
  EXPECT_EQ(code, 7);
  EXPECT_EQ(g_seen, "2|K\x94ln|?|");
}

int Returns(const platform::Arguments&) { return 0; }
int StopsWith100(const platform::Arguments&) { platform::RunError(100, "reading FD.Sys"); }
int Exits300(const platform::Arguments&) { platform::Halt(300); }

int g_stepHookRuns = 0;
std::vector<int> g_stepCodes;

// Three steps that end in three ways, then the program's own end.
int RunsThreeSteps(const platform::Arguments&) {
  platform::OnHalt([] { ++g_stepHookRuns; });
  g_stepCodes.push_back(platform::RunStep([] { platform::Halt(1); }));
  g_stepCodes.push_back(platform::RunStep([] { platform::RunError(100, "reading LastCall.BBS"); }));
  g_stepCodes.push_back(platform::RunStep([] {}));
  g_stepCodes.push_back(g_stepHookRuns);
  platform::Halt(4);
}

TEST(Program, AHaltInsideAStepEndsTheStepAlone) {
  std::string errors;
  platform::CaptureErrors(&errors);
  EXPECT_EQ(platform::RunProgram({"prog"}, RunsThreeSteps, false), 4);
  platform::CaptureErrors(nullptr);
  EXPECT_EQ(g_stepCodes, (std::vector<int>{1, 100, 0, 0}));  // the hook waits for the program's end
  EXPECT_EQ(g_stepHookRuns, 1);
  EXPECT_EQ(errors, "Runtime error 100: disk read error reading LastCall.BBS\n");
}

TEST(Program, ExitCodes) {
  std::string errors;
  platform::CaptureErrors(&errors);
  EXPECT_EQ(platform::RunProgram({"prog"}, Returns, false), 0);
  EXPECT_EQ(platform::RunProgram({"prog"}, StopsWith100, false), 100);
  EXPECT_EQ(platform::RunProgram({"prog"}, Exits300, false), 300 & 0xFF);
  platform::CaptureErrors(nullptr);
  EXPECT_EQ(errors, "Runtime error 100: disk read error reading FD.Sys\n");
}

int ShowProgramPath(const platform::Arguments& args) {
  g_seen = args[0];
  return 0;
}

TEST(Program, ArgumentZeroIsTheRealPathOfTheExecutable) {
  platform::RunProgram({"whatever"}, ShowProgramPath, true);
  ASSERT_FALSE(g_seen.empty());
#ifdef _WIN32
  EXPECT_EQ(g_seen.substr(1, 2), ":\\") << g_seen;  // a drive's full path, from the module itself
  EXPECT_TRUE(g_seen.ends_with("platform_test.exe")) << g_seen;
#else
  EXPECT_EQ(g_seen[0], '/');
  EXPECT_NE(g_seen.find("platform_test"), std::string::npos);
#endif
}

// Without /proc the path comes from argument 0: resolved as it stands
// when it holds a "/", else looked up in PATH as the shell found it.
TEST(Program, WithoutProcTheRealPathComesFromArgumentZeroAndPath) {
#ifdef _WIN32
  GTEST_SKIP() << "needs /proc/self/exe and executable files found in PATH, which Windows does not have";
#else
  testsupport::TempDir dir;
  const std::filesystem::path bin = dir / "bin";
  std::filesystem::create_directories(bin / "tool-folder");  // a folder of the name is passed over
  std::filesystem::create_directories(dir / "first" / "tool");
  testsupport::WriteFile(bin / "tool", "#!/bin/sh\n");
  std::filesystem::permissions(bin / "tool", std::filesystem::perms::owner_all);
  testsupport::WriteFile(dir / "first" / "plain", "not executable");
  std::filesystem::create_symlink(bin / "tool", dir / "link");
  testsupport::ScopedEnv path("PATH", (dir / "first").string() + ":" + (dir / "first").string() + ":" + bin.string());
  const std::string tool = std::filesystem::canonical(bin / "tool").string();
  constexpr const char* kNoProc = "/nonexistent/proc/self/exe";
  EXPECT_EQ(platform::RealProgramPath("tool", kNoProc), tool);
  EXPECT_EQ(platform::RealProgramPath((dir / "link").string(), kNoProc), tool);
  EXPECT_EQ(platform::RealProgramPath("plain", kNoProc), "plain");
  EXPECT_EQ(platform::RealProgramPath("missing", kNoProc), "missing");
#endif
}

TEST(Program, EnvironmentInCodePage437) {
  testsupport::ScopedEnv v("SIDECAR_TEST_VALUE", "C:\\M\xC3\xBCll");
  EXPECT_EQ(platform::GetEnv("SIDECAR_TEST_VALUE"), "C:\\M\x81ll");
  testsupport::ScopedEnv unset("SIDECAR_TEST_UNSET", nullptr);
  EXPECT_EQ(platform::GetEnv("SIDECAR_TEST_UNSET"), "");
}

}  // namespace

namespace {

int g_hookRuns = 0;
void CountHook() { ++g_hookRuns; }
int HaltsWithAHook(const platform::Arguments&) {
  platform::OnHalt(CountHook);
  platform::Halt(3);
}
int ReturnsWithAHook(const platform::Arguments&) {
  platform::OnHalt(CountHook);
  return 0;
}

TEST(Program, HaltHooksRunOnceWhicheverWayTheProgramEnds) {
  g_hookRuns = 0;
  EXPECT_EQ(platform::RunProgram({"prog"}, HaltsWithAHook, false), 3);
  EXPECT_EQ(g_hookRuns, 1);
  EXPECT_EQ(platform::RunProgram({"prog"}, ReturnsWithAHook, false), 0);
  EXPECT_EQ(g_hookRuns, 2);
  EXPECT_EQ(platform::RunProgram({"prog"}, Returns, false), 0);
  EXPECT_EQ(g_hookRuns, 2);
}

}  // namespace


namespace {

#ifdef _WIN32
TEST(Program, RealRunEndsWithTheErrorNumberAndLeavesNoNewFile) {
  GTEST_SKIP() << "needs a file-size limit, which Windows does not have";
}
#else
std::string g_target;

int WritesPastTheLimit(const platform::Arguments&) {
  platform::DosFile f;
  if (platform::RewriteBeside(f, g_target, 1) != 0) platform::Halt(9);
  std::vector<std::uint8_t> block(2 << 20, 'x');
  platform::WriteBytesOrHalt(f, block);  // beyond the limit: error 101
  static_cast<void>(platform::CommitFile(f));  // not reached
  return 0;
}

// A real run ends through RunMain: the code, the removal of the new file
// and a file-size limit that is a write error, not a signal.
TEST(Program, RealRunEndsWithTheErrorNumberAndLeavesNoNewFile) {
  testsupport::TempDir dir;
  g_target = dir.str() + "/IntrMail.TCF";
  testsupport::WriteFile(dir / "IntrMail.TCF", std::string_view("old"));
  pid_t pid = fork();
  if (pid == 0) {
    // Large enough for what the process itself writes as it ends.
    struct rlimit limit {1 << 20, 1 << 20};
    setrlimit(RLIMIT_FSIZE, &limit);
    platform::CaptureErrors(nullptr);
    char arg0[] = "prog";
    char* argv[] = {arg0, nullptr};
    _exit(platform::RunMain(1, argv, WritesPastTheLimit));
  }
  int status = 0;
  waitpid(pid, &status, 0);
  ASSERT_TRUE(WIFEXITED(status)) << "ended by a signal";
  EXPECT_EQ(WEXITSTATUS(status), 101);
  EXPECT_EQ(testsupport::ReadFile(dir / "IntrMail.TCF"), "old");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path), std::filesystem::directory_iterator()), 1);
}
#endif

}  // namespace

namespace {

// A halt deep inside a real run unwinds to the runner as in a test: what
// was opened on the way is closed.
struct LeavesAMark {
  std::string path;
  ~LeavesAMark() { testsupport::WriteFile(path, std::string_view("closed")); }
};

void HaltsDeepInside() { platform::Halt(5); }

TEST(Program, AHaltInARealRunUnwindsToTheRunner) {
  testsupport::TempDir dir;
  const std::string mark = dir.str() + "/mark";
  auto body = [&mark](const platform::Arguments&) {
    LeavesAMark open{mark};
    HaltsDeepInside();
    return 0;
  };
#ifdef _WIN32
  // No fork: the real run is this process's, on its own command line.
  platform::CaptureErrors(nullptr);
  char arg0[] = "prog";
  char* argv[] = {arg0, nullptr};
  EXPECT_EQ(platform::RunMain(1, argv, body), 5);
#else
  pid_t pid = fork();
  if (pid == 0) {
    platform::CaptureErrors(nullptr);
    char arg0[] = "prog";
    char* argv[] = {arg0, nullptr};
    _exit(platform::RunMain(1, argv, body));
  }
  int status = 0;
  waitpid(pid, &status, 0);
  ASSERT_TRUE(WIFEXITED(status)) << "ended by a signal";
  EXPECT_EQ(WEXITSTATUS(status), 5);
#endif
  EXPECT_EQ(testsupport::ReadFile(dir / "mark"), "closed");
}

#ifdef _WIN32
int g_realCount = -1;
std::string g_realZero;

// A real run on Windows takes its arguments as the system keeps the
// command line, not as the C library made them: the same count, and the
// executable's own path first.
TEST(Program, ARealRunTakesTheCommandLineTheSystemKeeps) {
  char arg0[] = "not-what-the-system-says";
  char* argv[] = {arg0, nullptr};
  EXPECT_EQ(platform::RunMain(1, argv,
                              [](const platform::Arguments& args) {
                                g_realCount = args.Count();
                                g_realZero = args[0];
                                return 0;
                              }),
            0);
  int count = 0;
  LocalFree(CommandLineToArgvW(GetCommandLineW(), &count));
  EXPECT_EQ(g_realCount, count - 1);
  EXPECT_TRUE(g_realZero.ends_with("platform_test.exe")) << g_realZero;
}
#endif

}  // namespace
