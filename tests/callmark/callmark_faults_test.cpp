// Callmark on a failing disk: a last-call or history file nobody may write,
// a disk that fills up while the record goes out. The exit code tells the
// failure, and no record already in a file is lost.
#include <gtest/gtest.h>

#include <optional>

#include "callmark/callmark_fixture.h"
#include "support/fault_support.h"

namespace {

using namespace testsupport;

constexpr std::uint32_t kCallerSeconds = 740154622;

void WriteRaCall(CallmarkSystem& s) {
  WriteFile(s.root / "RA/LastCall.BBS", Bytes(118, 0x33).U8(0, 1).P(1, "Ann").P(73, "Oslo").U16(99, 10).U16(101, 1));
  SetModified(s.root / "RA/LastCall.BBS", kCallerTime);
}

std::string AnnRecord() { return LastCallBytes("Ann", "Oslo", 1, 10, 1, 0, kCallerSeconds).Str(); }

// A file frozen before the run: the file Callmark cannot open for writing
// is reported as a missing one is, with exit code 1, and stays as it was.
TEST(CallmarkFaults, AFileNobodyMayWriteEndsWithOneAndStaysAsItWas) {
  struct Case {
    const char* what;
    const char* frozenFile;
    std::string lastCallAfter;  // LastCall.IM after the run
  } cases[] = {
      {"last-call file", "LastCall.IM", std::string(84, '\xEE')},
      {"history file", "Inbound.HIS", AnnRecord()},  // the update before it stands
  };
  for (const Case& c : cases) {
    CallmarkSystem s;
    WriteRaCall(s);
    WriteFile(s.Sys("Inbound.HIS"), Bytes(102, 0x11));
    SetModified(s.Sys("Inbound.HIS"), kOldTime);
    int code = 0;
    {
      Frozen frozen(s.Sys(c.frozenFile));
      if (!frozen.held) GTEST_SKIP() << c.what << ": " << Frozen::NotHeld();
      code = s.Run({"#1", "RA", "/History"});
    }
    EXPECT_EQ(code, 1) << c.what;
    EXPECT_NE(s.out.find(std::string("     C:\\IM\\SYSTEM\\") + c.frozenFile + " Not Found!\n"), std::string::npos)
        << c.what << ": " << s.out;
    EXPECT_EQ(ReadFile(s.Sys("LastCall.IM")), c.lastCallAfter) << c.what;
    EXPECT_EQ(ReadFile(s.Sys("Inbound.HIS")), std::string(102, '\x11')) << c.what;
  }
}

// The disk fills up while the record is written: run-time error 101. The
// records already in the file stay, no part of the new one is left behind.
// The next run, with room again, puts its record where a whole record
// ends, unless the call already stands in the last-call file: a history
// append that failed is not made up for, since the call counts as recorded.
TEST(CallmarkFaults, ADiskThatFillsUpEndsWithError101AndKeepsEveryRecord) {
  if (!FileSizeLimit::kWorks) GTEST_SKIP() << FileSizeLimit::kMissing;
  struct Case {
    const char* what;
    const char* file;
    std::size_t before;  // bytes of whole records in the file before the run
    std::size_t record;
    std::vector<std::string> args;
    std::size_t retryAdds;  // bytes the run with room again adds
  } cases[] = {
      {"new last-call file", "LastCall.IM", 0, 84, {"#1", "RA"}, 84},
      {"history file", "Inbound.HIS", 2 * 102, 102, {"#1", "RA", "/History"}, 0},
  };
  for (const Case& c : cases) {
    CallmarkSystem s;
    WriteRaCall(s);
    WriteFile(s.Sys(c.file), Bytes(c.before, 0x11));
    SetModified(s.Sys(c.file), kOldTime);
    int code = 0;
    {
      FileSizeLimit limit(c.before + c.record / 2);
      code = s.Run(c.args);
    }
    EXPECT_EQ(code, 101) << c.what;
    EXPECT_NE(s.errors.find("Runtime error 101"), std::string::npos) << c.what << ": " << s.errors;
    std::string after = ReadFile(s.Sys(c.file));
    EXPECT_EQ(after.substr(0, c.before), std::string(c.before, '\x11')) << c.what;
    EXPECT_EQ(after.size(), c.before) << c.what;

    SetModified(s.Sys("LastCall.IM"), kOldTime);  // as if the first run had not come so far
    EXPECT_EQ(s.Run(c.args), 0) << c.what << ": " << s.errors;
    after = ReadFile(s.Sys(c.file));
    EXPECT_EQ(after.size(), c.before + c.retryAdds) << c.what;
    EXPECT_EQ(after.substr(0, c.before), std::string(c.before, '\x11')) << c.what;
  }
}

// A disk that fills up does not touch a last-call record written in place:
// the file does not grow.
TEST(CallmarkFaults, ALastCallRecordWrittenInPlaceNeedsNoRoom) {
  if (!FileSizeLimit::kWorks) GTEST_SKIP() << FileSizeLimit::kMissing;
  CallmarkSystem s;
  WriteRaCall(s);
  int code = 0;
  {
    FileSizeLimit limit(84);
    code = s.Run({"#1", "RA"});
  }
  EXPECT_EQ(code, 0) << s.errors;
  EXPECT_EQ(ReadFile(s.Sys("LastCall.IM")), AnnRecord());
}

}  // namespace
