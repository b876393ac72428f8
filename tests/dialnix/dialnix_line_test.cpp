// Dialnix through the host's FOSSIL driver, against the simulated modem on
// a pseudo-terminal and over TCP. Windows has no pseudo-terminals: there
// the simulator answers over TCP, and the far ends a test holds itself are
// TCP ones.
#ifndef _WIN32
#include <sys/file.h>
#endif

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "bytes/byte_writer.h"
#include "dialnix/dialnix_fixture.h"
#include "support/temp_dir.h"
#ifdef _WIN32
#include "dialnix/loopback.h"
#include "dialnix/tcp_modem.h"
#else
#include "dialnix/pty_pair.h"
#include "modemsim/serve.h"
#endif

namespace dialnix {
namespace {

using Clock = std::chrono::steady_clock;
using testing::RunDialnix;

#ifdef _WIN32
using FarEnd = testing::LoopbackPeer;

// The simulator over TCP, whichever line a test asks for.
struct SimulatedModem {
  // Gives the one field the tests read, so that sim.endpoint.Name is spelt the same with either
  // simulator.
  struct {
    std::string Name;
  } endpoint;
  testing::TcpModem modem;
  // Empty until Stop copies the modem's own record into it.
  std::string heard;

  // The first argument is ignored because every line here is TCP. It stays so that the tests
  // construct both simulators alike.
  explicit SimulatedModem(bool /*tcp*/, unsigned delayMs = 0, bool echo = true) : modem(delayMs, echo) {
    endpoint.Name = modem.listener.Name();
  }
  void Stop() {
    modem.Stop();
    heard = modem.heard;
  }
};
#else
using FarEnd = testing::PtyPair;

// The simulator on a thread of its own, for the length of a test.
struct SimulatedModem {
  modemsim::Endpoint endpoint;
  modemsim::Modem modem;
  modemsim::Options options;
  std::string heard;  // every byte it received; read after Stop
  // Serve is given the read end, stop[0]. One byte written to stop[1] tells it to finish.
  int stop[2] = {-1, -1};
  std::thread thread;

  explicit SimulatedModem(bool tcp, unsigned delayMs = 0, bool echo = true) {
    std::string error;
    // Port 0 lets the system pick a free TCP port, so tests don't collide. The tests then take the
    // line's name from endpoint.Name.
    bool opened = tcp ? modemsim::OpenTcp(endpoint, "127.0.0.1", 0, error) : modemsim::OpenPty(endpoint, error);
    EXPECT_TRUE(opened) << error;
    options.AnswerDelayMs = delayMs;
    modem.Active.Echo = modem.Stored.Echo = echo;
    EXPECT_EQ(::pipe(stop), 0);
    // The thread starts last because it uses the endpoint, modem, options and pipe through `this`.
    // From here until the join they belong to Serve.
    thread = std::thread([this] { modemsim::Serve(endpoint, modem, options, stop[0], &heard); });
  }
  // May be called twice. After the first join the thread is no longer joinable, so the
  // destructor's call returns at once when a test has already stopped the simulator. The join also
  // makes `heard` readable without a race.
  void Stop() {
    if (!thread.joinable()) return;
    char c = 0;
    EXPECT_EQ(::write(stop[1], &c, 1), 1);
    thread.join();
  }
  // The thread has to be joined before the endpoint and the pipe are closed, since Serve is using
  // both until then. This also covers a test that leaves early on a failed ASSERT.
  ~SimulatedModem() {
    Stop();
    modemsim::CloseEndpoint(endpoint);
    ::close(stop[0]);
    ::close(stop[1]);
  }
};
#endif

// The echoed command with its carriage return comes first, then the answer, with CR LF before and
// after the text and after the OK.
const std::string kAti3Answer = "ATI3\r\r\nSidecar Modem Simulator v .90\r\n\r\nOK\r\n";

TEST(DialnixOnLine, SendsTheCommandAndShowsAndLogsTheAnswer) {
  testsupport::TempDir dir;
  SimulatedModem sim(false);
  testsupport::ScopedEnv env("FOSSIL_COM1", sim.endpoint.Name);
  // The log starts out with text in it, so the exact comparison below fails if a run appends to an
  // old log instead of replacing it.
  testsupport::WriteFile(dir / "MODEM.LOG", "an earlier, longer answer that must go\r\n");
  testing::RunResult r = RunDialnix({"1", "ati3", (dir / "MODEM.LOG").string()});
  sim.Stop();
  EXPECT_EQ(r.code, 0) << r.errors;
  // The command is typed in lower case and goes out in upper case, ended by a bare carriage return
  // with no line feed.
  EXPECT_EQ(sim.heard, "ATI3\r");
  EXPECT_EQ(testsupport::ReadFile(dir / "MODEM.LOG"), kAti3Answer);
  // The screen gets one more newline after the answer, which the log does not.
  EXPECT_EQ(r.screen, testing::Header() + testing::Processing("ATI3") + kAti3Answer + "\n");
  EXPECT_EQ(r.errors, "");
}

TEST(DialnixOnLine, SettingsListingArrivesWhole) {
  testsupport::TempDir dir;
  SimulatedModem sim(false);
  testsupport::ScopedEnv env("FOSSIL_COM1", sim.endpoint.Name);
  testing::RunResult r = RunDialnix({"1", "at&v", (dir / "V.LOG").string()});
  sim.Stop();
  EXPECT_EQ(r.code, 0);
  EXPECT_EQ(sim.heard, "AT&V\r");
  // A second modem, untouched and so with the same default settings, works out the expected
  // listing. RunLine returns the answer alone, so the echo is put in front by hand.
  modemsim::Modem fresh;
  std::string expected = "AT&V\r" + modemsim::RunLine(fresh, "AT&V");
  EXPECT_EQ(testsupport::ReadFile(dir / "V.LOG"), expected);
  EXPECT_EQ(r.screen, testing::Header() + testing::Processing("AT&V") + expected + "\n");
}

TEST(DialnixOnLine, PortOnlyInitialisesTheLineAndShowsUsage) {
  SimulatedModem sim(false);
  testsupport::ScopedEnv env("FOSSIL_COM1", sim.endpoint.Name);
  testing::RunResult r = RunDialnix({"1"});
  sim.Stop();
  EXPECT_EQ(r.code, 0);
  EXPECT_EQ(r.screen, testing::Header() + testing::Usage());
  EXPECT_EQ(sim.heard, "");
#ifndef _WIN32
  // Initialised: raw at 19200, and left so.
  termios t{};
  ::tcgetattr(sim.endpoint.fd, &t);
  EXPECT_EQ(cfgetospeed(&t), B19200);
  EXPECT_EQ(t.c_lflag & ICANON, 0u);
#endif
}

TEST(DialnixOnLine, NoLineSendsNothingAndEndsWithOne) {
  testsupport::TempDir dir;
  // Nothing creates this path inside the fresh directory, so opening it fails with the "No such
  // file" error expected below.
  std::string missing = (dir / "ttyUSB9").string();
  testsupport::ScopedEnv env("FOSSIL_COM1", missing);
  testing::RunResult r = RunDialnix({"1", "at&v", (dir / "MODEM.LOG").string()});
  EXPECT_EQ(r.code, 1);
  EXPECT_EQ(r.screen, testing::Header() + testing::DriverMissing());
  // Dialnix's port 1 is FOSSIL port 0, while the variable's name counts from one: argument "1",
  // port 0, FOSSIL_COM1.
  EXPECT_EQ(r.errors, "FOSSIL port 0: line " + missing + " (from FOSSIL_COM1): No such file or directory\n");
  EXPECT_FALSE(std::filesystem::exists(dir / "MODEM.LOG"));
}

TEST(DialnixOnLine, LineInUseIsLeftAlone) {
#ifdef _WIN32
  GTEST_SKIP() << "needs pseudo-terminals, which Windows does not have";
#else
  SimulatedModem sim(false);
  testsupport::ScopedEnv env("FOSSIL_COM1", sim.endpoint.Name);
  int other = ::open(sim.endpoint.Name.c_str(), O_RDWR | O_NOCTTY);
  // A flock lock belongs to one opening of the file, not to the process. A lock taken here
  // therefore conflicts with the driver's own opening, although both happen in this process.
  ASSERT_EQ(::flock(other, LOCK_EX | LOCK_NB), 0);
  testing::RunResult r = RunDialnix({"1", "ath"});
  ::close(other);
  sim.Stop();
  EXPECT_EQ(r.code, 1);
  EXPECT_EQ(r.screen, testing::Header() + testing::DriverMissing());
  EXPECT_NE(r.errors.find("in use by another program"), std::string::npos) << r.errors;
  EXPECT_EQ(sim.heard, "");
#endif
}

TEST(DialnixOnLine, PortThatIsNotANumberIsFossilPortFFFF) {
  SimulatedModem sim(false);
  // The variable's number is the FOSSIL port plus one: 0xFFFF is 65535, which gives
  // FOSSIL_COM65536.
  testsupport::ScopedEnv env("FOSSIL_COM65536", sim.endpoint.Name);
  testing::RunResult r = RunDialnix({"one", "ati3"});
  sim.Stop();
  EXPECT_EQ(r.code, 0) << r.errors;
  EXPECT_EQ(sim.heard, "ATI3\r");
  EXPECT_EQ(r.screen, testing::Header() + testing::Processing("ATI3") + kAti3Answer + "\n");
}

TEST(DialnixOnLine, AnswerAfter500MillisecondsIsNotWaitedFor) {
  testsupport::TempDir dir;
  // The answer is held back for 900 ms, well past the 500 ms wait. Echo is off, because an echoed
  // command would count as something received and the log would not stay empty.
  SimulatedModem sim(false, 900, false);
  testsupport::ScopedEnv env("FOSSIL_COM1", sim.endpoint.Name);
  testing::RunResult r = RunDialnix({"1", "ati3", (dir / "LATE.LOG").string()});
  sim.Stop();
  EXPECT_EQ(r.code, 0);
  EXPECT_EQ(r.screen, testing::Header() + testing::Processing("ATI3") + "\n");
  EXPECT_TRUE(std::filesystem::exists(dir / "LATE.LOG"));
  EXPECT_EQ(testsupport::ReadFile(dir / "LATE.LOG"), "");
  // Shows that the command did go out, so the empty log comes from the late answer and not from a
  // failed send.
  EXPECT_EQ(sim.heard, "ATI3\r");
}

TEST(DialnixOnLine, OneExchangeOverTcp) {
  testsupport::TempDir dir;
  SimulatedModem sim(true);
  testsupport::ScopedEnv env("FOSSIL_COM2", sim.endpoint.Name);
  testing::RunResult r = RunDialnix({"2", "ati3", (dir / "TCP.LOG").string()});
  sim.Stop();
  EXPECT_EQ(r.code, 0) << r.errors;
  EXPECT_EQ(sim.heard, "ATI3\r");
  EXPECT_EQ(testsupport::ReadFile(dir / "TCP.LOG"), kAti3Answer);
  EXPECT_EQ(r.screen, testing::Header() + testing::Processing("ATI3") + kAti3Answer + "\n");
}

// A far end that answers and then goes away in the middle of its answer.
TEST(DialnixOnLine, LineVanishingMidAnswerEndsTheRunWithWhatArrived) {
  testsupport::TempDir dir;
  FarEnd pty;
  testsupport::ScopedEnv env("FOSSIL_COM1", pty.path);
  std::thread farEnd([&pty] {
    // The command may arrive in pieces, so they are gathered until the carriage return that ends
    // it.
    std::string got;
    while (got.find('\r') == std::string::npos) got += pty.Take(20);
    pty.Send("AT\r\r\n");
    // Keep the answer flowing past the start of the collection, then hang up.
    for (int i = 0; i < 120; ++i) {
      // 120 rounds of at least 5 ms make 600 ms or more, which outlasts the 500 ms wait for an
      // answer. The hang-up then falls while the answer is being collected.
      pty.Send("x");
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    pty.CloseMaster();
  });
  Clock::time_point start = Clock::now();
  testing::RunResult r = RunDialnix({"1", "at", (dir / "CUT.LOG").string()});
  Clock::duration took = Clock::now() - start;
  farEnd.join();
  // Losing the line after the command was sent is not an error for the exit code.
  EXPECT_EQ(r.code, 0);
  // How many x's get through depends on timing, so the log is checked for its shape: the fixed
  // start, then at least one x and nothing else.
  std::string log = testsupport::ReadFile(dir / "CUT.LOG");
  EXPECT_EQ(log.substr(0, 5), "AT\r\r\n");
  EXPECT_GT(log.size(), 5u);
  EXPECT_EQ(log.find_first_not_of('x', 5), std::string::npos);
  EXPECT_EQ(r.screen, testing::Header() + testing::Processing("AT") + log + "\n");
  EXPECT_LT(took, std::chrono::seconds(10));
}

TEST(DialnixOnLine, NothingReceivedCanDriveTheTerminal) {
  testsupport::TempDir dir;
  FarEnd pty;
  testsupport::ScopedEnv env("FOSSIL_COM1", pty.path);
  // The literal is split after \x9b because a hex escape takes in every hex digit that follows,
  // and would swallow the 31. The bytes hold a title change, a clear screen and a colour change
  // begun by the one-byte form of ESC [.
  const std::string hostile = "\x1b]0;owned\x07\x1b[2J\x9b" "31m\r\n";
  std::thread farEnd([&pty, &hostile] {
    std::string got;
    while (got.find('\r') == std::string::npos) got += pty.Take(20);
    pty.Send(hostile);
  });
  testing::RunResult r = RunDialnix({"1", "at", (dir / "ESC.LOG").string()});
  farEnd.join();
  // The log keeps the bytes exactly as received. Only the screen is translated.
  EXPECT_EQ(testsupport::ReadFile(dir / "ESC.LOG"), hostile);
  EXPECT_EQ(r.screen.find('\x1b'), std::string::npos);
  // Control bytes are shown as their code page 437 characters: 0x1B becomes U+2190 and 0x9B
  // becomes U+00A2. BEL, CR and LF go through as they are.
  EXPECT_EQ(r.screen, testing::Header() + testing::Processing("AT") +
                          "\u2190]0;owned\a\u2190[2J\u00a231m\r\n" + "\n");
}

}  // namespace
}  // namespace dialnix
