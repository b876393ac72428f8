// Dialnix's log on a failing disk: a folder or log nobody may write, a disk
// that fills up while the answer is logged. The command still goes out,
// the run ends through the run-time error stop with the DOS error, and a
// log nobody may write keeps what it held.
#include <gtest/gtest.h>

#include <optional>

#include "bytes/byte_writer.h"
#include "dialnix/dialnix_fixture.h"
#include "support/fault_support.h"
#include "support/temp_dir.h"

namespace dialnix {
namespace {

namespace fossil = platform::fossil;
using testing::RunDialnix;
using testsupport::FileSizeLimit;
using testsupport::Frozen;

// A loaded driver whose modem has `answer` ready; records what was sent.
class DialnixFaults : public ::testing::Test {
 protected:
  std::string answer = "ATI4\r\r\nOK\r\n";
  std::size_t next = 0;
  std::string sent;
  testsupport::TempDir dir;

  void SetUp() override {
    fossil::InstallDriver([this](fossil::Registers& r) {
      switch (fossil::AH(r)) {
        case 0x04: r.AX = 0x1954; break;
        case 0x00: r.AX = 0x6008; break;
        case 0x01:
          sent += static_cast<char>(fossil::AL(r));
          r.AX = 0x6008;
          break;
        case 0x03: r.AX = next < answer.size() ? 0x6108 : 0x6008; break;
        case 0x02: r.AX = static_cast<std::uint8_t>(answer[next++]); break;
        default: break;
      }
    });
  }
  void TearDown() override { fossil::InstallDriver(nullptr); }
};

TEST_F(DialnixFaults, ALogNobodyMayWriteStopsAfterTheCommandAndKeepsWhatItHeld) {
  struct Case {
    const char* what;
    bool frozenFolder;
    int code;
  } cases[] = {
      {"log in a folder nobody may write", true, 5},
      {"existing log nobody may write", false, 5},
  };
  for (const Case& c : cases) {
    std::filesystem::create_directories(dir / "logs");
    testsupport::WriteFile(dir / "logs/Modem.Log", testsupport::Bytes().Raw(0, "an earlier answer"));
    std::string log = c.frozenFolder ? (dir / "logs/New.Log").string() : (dir / "logs/Modem.Log").string();
    sent.clear();
    next = 0;
    testing::RunResult r;
    {
      Frozen frozen(c.frozenFolder ? dir / "logs" : dir / "logs/Modem.Log");
      if (!frozen.held) GTEST_SKIP() << c.what << ": " << Frozen::NotHeld();
      r = RunDialnix({"1", "ati4", log});
    }
    EXPECT_EQ(r.code, c.code) << c.what << ": " << r.errors;
    EXPECT_TRUE(r.errors.starts_with("Runtime error " + std::to_string(c.code))) << c.what << ": " << r.errors;
    EXPECT_EQ(sent, "ATI4\r") << c.what;
    EXPECT_EQ(testsupport::ReadFile(dir / "logs/Modem.Log"), "an earlier answer") << c.what;
    EXPECT_FALSE(std::filesystem::exists(dir / "logs/New.Log")) << c.what;
  }
}

// The disk fills up while the answer is logged: each character goes to the
// log as it is shown, so the run ends with error 101 at the first one the
// disk refuses, rather than with exit code 0 and a log cut short without a
// word.
TEST_F(DialnixFaults, ADiskThatFillsUpWhileTheAnswerIsLoggedEndsWithError101) {
  if (!FileSizeLimit::kWorks) GTEST_SKIP() << FileSizeLimit::kMissing;
  testing::RunResult r;
  {
    FileSizeLimit limit(4);
    r = RunDialnix({"2", "ati4", (dir / "MODEM.LOG").string()});
  }
  EXPECT_EQ(r.code, 101) << r.errors;
  EXPECT_TRUE(r.errors.starts_with("Runtime error 101")) << r.errors;
  EXPECT_EQ(sent, "ATI4\r");
  EXPECT_TRUE(r.screen.ends_with(testing::Processing("ATI4") + answer.substr(0, 5))) << r.screen;
  EXPECT_EQ(testsupport::ReadFile(dir / "MODEM.LOG"), answer.substr(0, 4));
}

}  // namespace
}  // namespace dialnix
