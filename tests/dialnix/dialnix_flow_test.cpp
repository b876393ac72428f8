// Dialnix's calls of the FOSSIL driver, with a recording driver in place of
// the host's.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

#include "bytes/byte_writer.h"
#include "common/fossil/fossil_line.h"
#include "dialnix/dialnix_fixture.h"
#include "dialnix/summary.h"
#include "support/temp_dir.h"

namespace dialnix {
namespace {

namespace fossil = platform::fossil;
using Clock = std::chrono::steady_clock;
using testing::RunDialnix;

struct Call {
  fossil::Registers in;   // as the program loaded them
  fossil::Registers out;  // as the driver left them
  Clock::time_point at;
};

class DialnixFlow : public ::testing::Test {
 protected:
  std::vector<Call> calls;
  bool loaded = true;
  std::string answer;  // what the "modem" has sent, ready in the driver
  std::size_t next = 0;

  void SetUp() override {
    fossil::InstallDriver([this](fossil::Registers& r) { Drive(r); });
  }
  void TearDown() override { fossil::InstallDriver(nullptr); }

  void Drive(fossil::Registers& r) {
    Call c{r, {}, Clock::now()};
    switch (fossil::AH(r)) {
      case 0x04:
        if (loaded) {
          r.AX = 0x1954;
          r.BX = 0x0505;
          r.CX = 0x1234;  // left for the program; nothing may disturb it
        }
        break;
      case 0x00:
      case 0x01: r.AX = 0x6008; break;
      case 0x03: r.AX = next < answer.size() ? 0x6108 : 0x6008; break;
      case 0x02: r.AX = static_cast<std::uint8_t>(answer[next++]); break;
      default: break;
    }
    c.out = r;
    calls.push_back(c);
  }

  std::vector<std::uint8_t> Functions() const {
    std::vector<std::uint8_t> f;
    for (const Call& c : calls) f.push_back(fossil::AH(c.in));
    return f;
  }
  std::string Sent() const {
    std::string s;
    for (const Call& c : calls)
      if (fossil::AH(c.in) == 0x01) s += static_cast<char>(fossil::AL(c.in));
    return s;
  }
};

TEST_F(DialnixFlow, SendsTheCommandToFossilPortZero) {
  testing::RunResult r = RunDialnix({"1", "at&v"});
  EXPECT_EQ(r.code, 0);
  EXPECT_EQ(r.screen, testing::Header() + testing::Processing("AT&V") + "\n");
  EXPECT_EQ(Functions(), (std::vector<std::uint8_t>{0x04, 0x00, 0x01, 0x01, 0x01, 0x01, 0x01, 0x03, 0x05}));
  EXPECT_EQ(Sent(), "AT&V\r");
  for (const Call& c : calls) EXPECT_EQ(c.in.DX, 0);
  // 00h: 19200 bits per second, no parity, one stop bit, eight data bits.
  EXPECT_EQ(fossil::AL(calls[1].in), 0x03);
}

TEST_F(DialnixFlow, RegisterBlockStartsClearAndKeepsWhatTheDriverLeft) {
  RunDialnix({"1", "at"});
  ASSERT_GE(calls.size(), 2u);
  const fossil::Registers& first = calls[0].in;
  EXPECT_EQ(first.AX, 0x0400);
  EXPECT_EQ(first.BX, 0);  // no break-flag address
  EXPECT_EQ(first.CX | first.BP | first.SI | first.DI | first.DS | first.ES | first.Flags, 0);
  for (std::size_t i = 1; i < calls.size(); ++i) {
    EXPECT_EQ(calls[i].in.BX, 0x0505) << i;
    EXPECT_EQ(calls[i].in.CX, 0x1234) << i;
    // Each call sets AH; AL is set only where the function takes it, so
    // 03h, 02h and 05h carry the AL the previous call returned.
    if (fossil::AH(calls[i].in) == 0x03 || fossil::AH(calls[i].in) == 0x05) {
      EXPECT_EQ(fossil::AL(calls[i].in), fossil::AL(calls[i - 1].out)) << i;
    }
  }
}

TEST_F(DialnixFlow, PortArgumentGivesDx) {
  struct Case {
    const char* arg;
    std::uint16_t dx;
  } cases[] = {{"2", 1}, {" 3", 2}, {"0", 0xFFFF}, {"x", 0xFFFF}, {"2x", 0xFFFF}, {"COM1", 0xFFFF}};
  for (const Case& c : cases) {
    calls.clear();
    RunDialnix({c.arg, "at"});
    ASSERT_FALSE(calls.empty()) << c.arg;
    EXPECT_EQ(calls[0].in.DX, c.dx) << c.arg;
  }
}

TEST_F(DialnixFlow, NoArgumentShowsUsageWithoutTouchingTheDriver) {
  testing::RunResult r = RunDialnix({});
  EXPECT_EQ(r.code, 0);
  EXPECT_EQ(r.screen, testing::Header() + testing::Usage());
  EXPECT_TRUE(calls.empty());
}

TEST_F(DialnixFlow, OnlyAPortInitialisesThenShowsUsage) {
  testing::RunResult r = RunDialnix({"1"});
  EXPECT_EQ(r.code, 0);
  EXPECT_EQ(r.screen, testing::Header() + testing::Usage());
  EXPECT_EQ(Functions(), (std::vector<std::uint8_t>{0x04, 0x00}));
}

TEST_F(DialnixFlow, DriverMissingSendsNothingAndEndsWithOne) {
  loaded = false;
  testing::RunResult r = RunDialnix({"1", "at&v", "MODEM.LOG"});
  EXPECT_EQ(r.code, 1);
  EXPECT_EQ(r.screen, testing::Header() + testing::DriverMissing());
  EXPECT_EQ(Functions(), (std::vector<std::uint8_t>{0x04}));
}

TEST_F(DialnixFlow, AnswerIsShownAndLoggedAfterTheWaits) {
  testsupport::TempDir dir;
  answer = "ATI4\r\r\nOK\r\n";
  testing::RunResult r = RunDialnix({"2", "ati4", (dir / "MODEM.LOG").string()});
  EXPECT_EQ(r.code, 0);
  EXPECT_EQ(r.screen, testing::Header() + testing::Processing("ATI4") + answer + "\n");
  EXPECT_EQ(testsupport::ReadFile(dir / "MODEM.LOG"), answer);

  // The first status call comes 500 ms after the last character was sent;
  // each character is taken 10 ms after the status call that found it.
  Clock::time_point lastSent{};
  Clock::time_point lastStatus{};
  bool firstStatus = true;
  for (const Call& c : calls) {
    std::uint8_t f = fossil::AH(c.in);
    if (f == 0x01) lastSent = c.at;
    if (f == 0x03) {
      if (firstStatus) {
        EXPECT_GE(c.at - lastSent, std::chrono::milliseconds(500));
      }
      firstStatus = false;
      lastStatus = c.at;
    }
    if (f == 0x02) {
      EXPECT_GE(c.at - lastStatus, std::chrono::milliseconds(10));
    }
  }
  EXPECT_EQ(Functions().back(), 0x05);
}

TEST_F(DialnixFlow, EveryReceivedByteIsLoggedAsItCameAndShownAsItsGlyph) {
  testsupport::TempDir dir;
  answer = std::string("\x1b[2J\x00\xff\x1a\x07\x08!", 10);
  testing::RunResult r = RunDialnix({"1", "at", (dir / "RAW.LOG").string()});
  EXPECT_EQ(testsupport::ReadFile(dir / "RAW.LOG"), answer);
  // The escape cannot reach the terminal; bell and backspace act.
  EXPECT_EQ(r.screen.find('\x1b'), std::string::npos);
  EXPECT_NE(r.screen.find("\u2190[2J \u00a0\u2192\a\b!"), std::string::npos) << r.screen;
}

// A log named as a DOS device, in any folder and with any extension, is
// never a host file: NUL takes the answer and keeps nothing, any other
// device is refused as a file that is not a regular one.
TEST_F(DialnixFlow, ALogNamedAsADeviceIsNoHostFile) {
  struct Case {
    const char* log;
    bool inFolder;  // given with the folder's path, else as a bare name
    int code;
  } cases[] = {{"NUL", false, 0}, {"nul.log", true, 0}, {"CON", false, 5}, {"Aux.Log", true, 5},
               {"PRN", true, 5},  {"COM1", true, 5},    {"lpt9.txt", false, 5}};
  for (const Case& c : cases) {
    testsupport::TempDir dir;
    dir.Enter();
    next = 0;
    answer = "OK";
    const std::string log = c.inFolder ? (dir / c.log).string() : std::string(c.log);
    testing::RunResult r = RunDialnix({"1", "at", log});
    EXPECT_EQ(r.code, c.code) << log << ": " << r.errors;
    if (c.code == 0)
      EXPECT_EQ(r.screen, testing::Header() + testing::Processing("AT") + "OK\n") << log;
    else
      EXPECT_NE(r.errors.find("Runtime error 5"), std::string::npos) << log << ": " << r.errors;
    EXPECT_TRUE(std::filesystem::is_empty(dir.path)) << log;
  }
}

TEST_F(DialnixFlow, ExistingLogIsEmptiedWhenNothingArrives) {
  testsupport::TempDir dir;
  testsupport::WriteFile(dir / "Modem.Log", testsupport::Bytes().Raw(0, "an earlier answer"));
  testing::RunResult r = RunDialnix({"1", "at", (dir / "Modem.Log").string()});
  EXPECT_EQ(r.code, 0);
  EXPECT_EQ(r.screen, testing::Header() + testing::Processing("AT") + "\n");
  EXPECT_TRUE(std::filesystem::exists(dir / "Modem.Log"));
  EXPECT_EQ(testsupport::ReadFile(dir / "Modem.Log"), "");
}

TEST_F(DialnixFlow, LogThatCannotBeCreatedStopsAfterTheCommandWasSent) {
  testsupport::TempDir dir;
  answer = "OK";
  testing::RunResult r = RunDialnix({"1", "at", (dir / "missing" / "MODEM.LOG").string()});
  EXPECT_EQ(r.code, 3);  // path not found
  EXPECT_NE(r.errors.find("Runtime error 3"), std::string::npos) << r.errors;
  EXPECT_EQ(Sent(), "AT\r");
  EXPECT_EQ(Functions().back(), 0x01);  // nothing taken, the port not released
}

TEST_F(DialnixFlow, LongCommandKeepsItsCarriageReturn) {
  testing::RunResult r = RunDialnix({"1", std::string(300, 'a')});
  EXPECT_EQ(Sent(), std::string(254, 'A') + "\r");
  EXPECT_EQ(r.screen, testing::Header() + testing::Processing(std::string(254, 'A')) + "\n");
}

TEST_F(DialnixFlow, LogNameIsCutTo79Characters) {
  testsupport::TempDir dir;
  dir.Enter();
  answer = "OK";
  RunDialnix({"1", "at", std::string(90, 'L')});
  EXPECT_EQ(testsupport::ReadFile(dir / std::string(79, 'L')), "OK");
  EXPECT_FALSE(std::filesystem::exists(dir / std::string(90, 'L')));
}

// --help names the line a port takes without its FOSSIL_COMn as the host
// names it: "/dev/ttySn-1" on Linux, "COMn" on Windows, port n counted
// from 1.
TEST(DialnixHelp, NamesTheHostsOwnDefaultLine) {
  const std::string_view text = kSummary.environment;
  const std::string_view opening = "(default ";
  const std::size_t at = text.find(opening);
  ASSERT_NE(at, std::string_view::npos) << text;
  const std::size_t start = at + opening.size();
  const std::string shown(text.substr(start, text.find(')', start) - start));
  for (int n : {1, 2, 12}) {
    std::string line = shown;
    if (const std::size_t minusOne = line.rfind("n-1"); minusOne != std::string::npos)
      line.replace(minusOne, 3, std::to_string(n - 1));
    else
      line.replace(line.rfind('n'), 1, std::to_string(n));
    EXPECT_EQ(line, fossil::DefaultLineName(static_cast<std::uint16_t>(n - 1))) << shown;
  }
}

}  // namespace
}  // namespace dialnix
