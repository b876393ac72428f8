// Dialnix against lines that misbehave, through the host's driver on a
// pseudo-terminal: a modem that never pauses, a line that takes no byte,
// stop signals sent to a real Dialnix process, and DTR left up on closing.
// On Windows the modem that never pauses answers over TCP; the rest needs
// pseudo-terminals, fork and signals.
#ifndef _WIN32
#include <fcntl.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>
#endif

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <thread>

#include "bytes/byte_writer.h"
#include "common/fossil/fossil_line.h"
#include "dialnix/dialnix_fixture.h"
#include "dialnix/run_command.h"
#include "support/temp_dir.h"
#ifdef _WIN32
#include "dialnix/loopback.h"
#else
#include "dialnix/pty_pair.h"
#endif

namespace dialnix {
namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;
using testing::RunDialnix;

const std::string kRing = "RING\r\n";

#ifdef _WIN32
using FarEnd = testing::LoopbackPeer;

// The far end of `pty` as a modem that rings without a pause once it has
// heard a carriage return, until `stop` is set.
std::thread RingWithoutPause(FarEnd& pty, const std::atomic<bool>& stop) {
  return std::thread([&pty, &stop] {
    std::string heard;
    while (heard.find('\r') == std::string::npos && !stop) heard += pty.Take(10);
    // A send waits while the driver's side is full, and fails once the
    // driver has hung up.
    while (!stop) testing::SendAll(pty.peer, kRing);
  });
}
#else
using testing::PtyPair;
using FarEnd = PtyPair;

// The far end of `pty` as a modem that rings without a pause once it has
// heard a carriage return, until `stop` is set.
std::thread RingWithoutPause(const PtyPair& pty, const std::atomic<bool>& stop) {
  return std::thread([&pty, &stop] {
    std::string heard;
    while (heard.find('\r') == std::string::npos && !stop) heard += pty.Take(10);
    while (!stop) {
      if (::write(pty.master, kRing.data(), kRing.size()) < 0) std::this_thread::sleep_for(milliseconds(1));
      pty.Take(0);
    }
  });
}
#endif

#ifndef _WIN32
// The terminal side of `pty` set up as a line a user left: 2400 bits per
// second, hang-up on close.
void SetLineAsLeft(const PtyPair& pty) {
  int side = ::open(pty.path.c_str(), O_RDWR | O_NOCTTY);
  termios t{};
  ::tcgetattr(side, &t);
  cfsetospeed(&t, B2400);
  cfsetispeed(&t, B2400);
  t.c_cflag |= HUPCL;
  ::tcsetattr(side, TCSANOW, &t);
  ::close(side);
}

// The line is free for the next program and has its settings back, with
// hang-up on close cleared (so DTR stays up).
void ExpectLineGivenBack(const PtyPair& pty, const std::string& what) {
  int side = ::open(pty.path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
  ASSERT_GE(side, 0) << what << ": " << std::strerror(errno);
  int exclusive = 1;
  ASSERT_EQ(::ioctl(side, TIOCGEXCL, &exclusive), 0) << what;
  EXPECT_EQ(exclusive, 0) << what;
  ::close(side);
  termios t = pty.Settings();
  EXPECT_EQ(cfgetospeed(&t), B2400) << what;
  EXPECT_EQ(t.c_cflag & HUPCL, 0u) << what;
}

#endif

class DialnixMends : public ::testing::Test {
 protected:
  testsupport::TempDir dir;
  void TearDown() override {
    SetTimingForTest(AnswerTiming{});
    platform::fossil::SetSendWaitForTest(0);
  }
};

TEST_F(DialnixMends, AModemThatNeverPausesIsCollectedUpToATimeOrASize) {
  struct Case {
    const char* what;
    unsigned collectMs;
    std::size_t collectBytes;
  } cases[] = {
      {"TIME", 1500, 1000000},
      {"SIZE", 20000, 40},
  };
  for (const Case& c : cases) {
    AnswerTiming timing;
    timing.collectMs = c.collectMs;
    timing.collectBytes = c.collectBytes;
    SetTimingForTest(timing);
    FarEnd pty;
    testsupport::ScopedEnv env("FOSSIL_COM1", pty.path);
    std::filesystem::path log = dir / (std::string(c.what) + ".LOG");  // a new log, spelt as DOS does
    std::atomic<bool> stop = false;
    std::thread modem = RingWithoutPause(pty, stop);
    // The log holds the answer while it is still coming.
    std::uintmax_t loggedMidway = 0;
    std::thread watch([&] {
      std::this_thread::sleep_for(milliseconds(timing.answerWaitMs + 700));
      std::error_code ec;
      loggedMidway = std::filesystem::file_size(log, ec);
    });
    Clock::time_point start = Clock::now();
    testing::RunResult r = RunDialnix({"1", "ati3", log.string()});
    Clock::duration took = Clock::now() - start;
    stop = true;
    modem.join();
    watch.join();
    EXPECT_EQ(r.code, 0) << c.what << ": " << r.errors;
    std::string logged = testsupport::ReadFile(log);
    EXPECT_EQ(r.screen, testing::Header() + testing::Processing("ATI3") + logged + "\n") << c.what;
    EXPECT_EQ(logged.substr(0, kRing.size()), kRing) << c.what;
    EXPECT_LT(took, milliseconds(timing.answerWaitMs + c.collectMs + 1000)) << c.what;
    if (c.collectBytes < 1000) {
      EXPECT_EQ(logged.size(), c.collectBytes) << c.what;
    } else {
      EXPECT_GE(took, milliseconds(timing.answerWaitMs + c.collectMs)) << c.what;
      EXPECT_GT(loggedMidway, 0u) << c.what;
      EXPECT_LT(loggedMidway, logged.size()) << c.what;
    }
  }
}

#ifdef _WIN32
TEST_F(DialnixMends, ALineThatTakesNoByteIsWaitedForOnceAndWhatArrivesIsStillTaken) {
  GTEST_SKIP() << "needs pseudo-terminals, which Windows does not have";
}
TEST_F(DialnixMends, ClosingLeavesDtrUpAndGivesTheLineBack) {
  GTEST_SKIP() << "needs pseudo-terminals, which Windows does not have";
}
TEST_F(DialnixMends, AStopSignalReleasesTheLineKeepsTheLogAndTellsTheSignal) {
  GTEST_SKIP() << "needs fork and signals, which Windows does not have";
}
#else
TEST_F(DialnixMends, ALineThatTakesNoByteIsWaitedForOnceAndWhatArrivesIsStillTaken) {
  platform::fossil::SetSendWaitForTest(400);
  PtyPair pty;
  testsupport::ScopedEnv env("FOSSIL_COM1", pty.path);
  int side = ::open(pty.path.c_str(), O_RDWR | O_NOCTTY);
  ASSERT_EQ(::tcflow(side, TCOOFF), 0);  // output held, as by a modem that dropped CTS
  pty.Send("NO CARRIER\r\n");
  Clock::time_point start = Clock::now();
  testing::RunResult r = RunDialnix({"1", "ati4", (dir / "STUCK.LOG").string()});
  Clock::duration took = Clock::now() - start;
  ::tcflow(side, TCOON);
  ::close(side);
  EXPECT_EQ(r.code, 0) << r.errors;
  EXPECT_GE(took, milliseconds(400 + 500));
  EXPECT_LT(took, milliseconds(2 * 400 + 500));
  EXPECT_EQ(r.errors, "FOSSIL port 0: line " + pty.path + " takes no output; nothing more is sent to it\n");
  EXPECT_EQ(testsupport::ReadFile(dir / "STUCK.LOG"), "NO CARRIER\r\n");
  EXPECT_EQ(r.screen, testing::Header() + testing::Processing("ATI4") + "NO CARRIER\r\n" + "\n");
}

TEST_F(DialnixMends, ClosingLeavesDtrUpAndGivesTheLineBack) {
  struct Case {
    const char* what;
    std::vector<std::string> args;
  } cases[] = {
      {"released by 05h", {"1", "at"}},
      {"left initialised at the usage", {"1"}},
  };
  for (const Case& c : cases) {
    PtyPair pty;
    SetLineAsLeft(pty);
    testsupport::ScopedEnv env("FOSSIL_COM1", pty.path);
    testing::RunResult r = RunDialnix(c.args);
    EXPECT_EQ(r.code, 0) << c.what;
    termios t = pty.Settings();
    EXPECT_EQ(t.c_cflag & HUPCL, 0u) << c.what;
  }
}

// A real Dialnix process, its output read through a pipe.
struct Child {
  pid_t pid = -1;
  int out = -1;
  std::string shown;

  void Start(const std::vector<std::string>& args, const std::string& line, int ignored) {
    int pipeFds[2];
    ASSERT_EQ(::pipe(pipeFds), 0);
    pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      ::dup2(pipeFds[1], 1);
      ::close(pipeFds[0]);
      ::close(pipeFds[1]);
      if (ignored != 0) ::signal(ignored, SIG_IGN);
      ::setenv("FOSSIL_COM1", line.c_str(), 1);
      std::vector<char*> argv;
      argv.push_back(const_cast<char*>(DIALNIX_PROGRAM));
      for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
      argv.push_back(nullptr);
      ::execv(DIALNIX_PROGRAM, argv.data());
      ::_exit(127);
    }
    ::close(pipeFds[1]);
    out = pipeFds[0];
    ::fcntl(out, F_SETFL, O_NONBLOCK);
  }
  void Read() {
    char buf[4096];
    ssize_t n;
    while ((n = ::read(out, buf, sizeof buf)) > 0) shown.append(buf, static_cast<std::size_t>(n));
  }
  // The exit code, or -1 while running.
  int Poll() {
    int status = 0;
    Read();
    if (::waitpid(pid, &status, WNOHANG) != pid) return -1;
    Read();
    ::close(out);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 1000 + WTERMSIG(status);
  }
};

TEST_F(DialnixMends, AStopSignalReleasesTheLineKeepsTheLogAndTellsTheSignal) {
  struct Case {
    const char* what;
    int signal;
    int ignored;     // a signal ignored when the program starts
    bool stuck;      // the line takes no byte: the stop comes while sending
    int rings;       // how many rings the modem sends, one each 2 ms
    int code;
  } cases[] = {
      {"SIGTERM while the answer comes", SIGTERM, 0, false, 1000000, 143},
      {"SIGINT while the answer comes", SIGINT, 0, false, 1000000, 130},
      {"SIGTERM while a stuck line is sent to", SIGTERM, 0, true, 0, 143},
      {"SIGTERM ignored at start", SIGTERM, SIGTERM, false, 25, 0},
  };
  for (const Case& c : cases) {
    PtyPair pty;
    SetLineAsLeft(pty);
    std::filesystem::path log = dir / "Modem.Log";
    testsupport::WriteFile(log, "an earlier answer");
    int side = ::open(pty.path.c_str(), O_RDWR | O_NOCTTY);
    if (c.stuck) {
      ASSERT_EQ(::tcflow(side, TCOOFF), 0);
    }

    Child child;
    child.Start({"1", "ati3", log.string()}, pty.path, c.ignored);
    Clock::time_point start = Clock::now();
    bool signalled = false;
    int code = -1;
    int rung = 0;
    while ((code = child.Poll()) < 0 && Clock::now() - start < std::chrono::seconds(20)) {
      if (rung < c.rings && ::write(pty.master, kRing.data(), kRing.size()) > 0) ++rung;
      pty.Take(0);
      if (!signalled && Clock::now() - start >= milliseconds(1000)) {
        ::kill(child.pid, c.signal);
        signalled = true;
      }
      std::this_thread::sleep_for(milliseconds(2));
    }
    Clock::duration took = Clock::now() - start;
    if (code < 0) {
      ::kill(child.pid, SIGKILL);
      ::waitpid(child.pid, nullptr, 0);
    }
    ::tcflow(side, TCOON);
    ::close(side);

    EXPECT_EQ(code, c.code) << c.what;
    std::string logged = testsupport::ReadFile(log);
    std::string processing = testing::Processing("ATI3");
    std::size_t at = child.shown.find(processing);
    ASSERT_NE(at, std::string::npos) << c.what << ": " << child.shown;
    EXPECT_EQ(child.shown.substr(at + processing.size()), (c.stuck ? std::string() : logged) + "\n") << c.what;
    if (c.stuck) {
      EXPECT_EQ(logged, "an earlier answer") << c.what;
      EXPECT_LT(took, milliseconds(3000)) << c.what;  // not the whole send wait
    } else {
      EXPECT_EQ(logged.substr(0, kRing.size()), kRing) << c.what;
    }
    ExpectLineGivenBack(pty, c.what);
  }
}

#endif

}  // namespace
}  // namespace dialnix
