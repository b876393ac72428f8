// Callmark's main flow: command line, update decision, history, failures.
#include <gtest/gtest.h>

#ifdef _WIN32
#include <windows.h>
#endif

#include "callmark/callmark_fixture.h"

namespace {

using namespace testsupport;

// A LastCall.BBS record: line, name, location, and the two words.
Bytes RaRecord(std::uint8_t line, const std::string& name, const std::string& location, std::uint16_t a,
               std::uint16_t b) {
  // Filled with 0x33 rather than zeros, so a field read from a wrong offset shows up in the
  // comparison.
  Bytes r(118, 0x33);
  r.U8(0, line).P(1, name).P(73, location).U16(99, a).U16(101, b);
  return r;
}

// Lays the records end to end without a header. The stamp is set after the write, which would
// otherwise renew it; the tests expect it back as the call's time.
void WriteRa(CallmarkSystem& s, const std::vector<Bytes>& records, std::time_t stamp = kCallerTime) {
  Bytes all;
  for (const Bytes& r : records) all.Append(r);
  WriteFile(s.root / "RA/LastCall.BBS", all);
  SetModified(s.root / "RA/LastCall.BBS", stamp);
}

constexpr std::uint32_t kCallerSeconds = 740154622;

TEST(Callmark, RemoteAccessUpdateWritesTheRecordOfTheLastMatchingLine) {
  CallmarkSystem s;
  WriteRa(s, {RaRecord(1, "Ann One", "Oslo", 10, 1), RaRecord(2, "Bob Two", "Bergen", 20, 2),
              RaRecord(1, "Cid One", "Oslo", 30, 3), RaRecord(2, "Dan Two", "Troms\x94", 40, 4)});
  EXPECT_EQ(s.Run({"#2", "RA"}), 0);
  EXPECT_EQ(ReadFile(s.Sys("LastCall.002")), LastCallBytes("Dan Two", "Troms\x94", 2, 40, 4, 0, kCallerSeconds).Str());
  EXPECT_EQ(s.out,
            "Callmark ∙ InterMail/Remote Access Last Caller Utility ∙ v .90\n" +
                std::string(common::NoticeLine()) + "\n\n     Updating InterMail's LastCall file\n\n");
  EXPECT_EQ(ReadFile(s.Sys("Inbound.HIS")), "");  // no /History
}

TEST(Callmark, BytesBeyondTheRecordAreKept) {
  CallmarkSystem s;
  // 16 bytes longer than a record: the run must overwrite the first 84 bytes in place and neither
  // cut nor recreate the file.
  WriteFile(s.Sys("LastCall.IM"), Bytes(100, 0xEE));
  SetModified(s.Sys("LastCall.IM"), kOldTime);
  WriteRa(s, {RaRecord(1, "Ann", "Oslo", 10, 1)});
  EXPECT_EQ(s.Run({"#1", "ra"}), 0);
  std::string file = ReadFile(s.Sys("LastCall.IM"));
  EXPECT_EQ(file.substr(0, 84), LastCallBytes("Ann", "Oslo", 1, 10, 1, 0, kCallerSeconds).Str());
  EXPECT_EQ(file.substr(84), std::string(16, '\xEE'));
}

// Node 3 has no record at all, and node 2 has one whose first word is 0. Both runs still end with
// 0, since having nothing to record is no failure.
TEST(Callmark, NothingIsWrittenWithoutAMatchOrWithDetailAZero) {
  CallmarkSystem s;
  WriteRa(s, {RaRecord(1, "Ann", "Oslo", 10, 1), RaRecord(2, "Zero", "Nil", 0, 5)});
  EXPECT_EQ(s.Run({"#3", "RA", "/History"}), 0);
  EXPECT_EQ(s.Run({"#2", "RA", "/History"}), 0);
  EXPECT_EQ(ReadFile(s.Sys("LastCall.003")), std::string(84, '\xEE'));
  EXPECT_EQ(ReadFile(s.Sys("LastCall.002")), std::string(84, '\xEE'));
  // The old stamp shows that the file was not even rewritten with the same bytes, which would have
  // affected the next decision by stamps.
  EXPECT_EQ(Modified(s.Sys("LastCall.002")), kOldTime);
}

TEST(Callmark, UpdateDecisionByStamps) {
  CallmarkSystem s;
  // Two seconds is one step of a DOS stamp, the smallest difference that can count as older.
  WriteRa(s, {RaRecord(1, "Ann", "Oslo", 10, 1)}, kOldTime - 2);  // older than the last-call file
  EXPECT_EQ(s.Run({"#1", "RA", "/History"}), 0);
  EXPECT_EQ(ReadFile(s.Sys("LastCall.IM")), std::string(84, '\xEE'));
  EXPECT_EQ(ReadFile(s.Sys("Inbound.HIS")), "");

  // Equal stamps must update, because a call may come in the same two seconds as the last write.
  // The time recorded is then 700000000, the caller file's own stamp.
  SetModified(s.root / "RA/LastCall.BBS", kOldTime);  // the same stamp updates
  EXPECT_EQ(s.Run({"#1", "RA"}), 0);
  EXPECT_EQ(ReadFile(s.Sys("LastCall.IM")), LastCallBytes("Ann", "Oslo", 1, 10, 1, 0, 700000000).Str());
}

TEST(Callmark, SecondRunAgainstTheSameCallerFileChangesNothing) {
  CallmarkSystem s;
  WriteRa(s, {RaRecord(1, "Ann", "Oslo", 10, 1)});
  // This run writes LastCall.IM, which leaves it with today's stamp, far newer than the 1993 stamp
  // of the caller file. That alone stops the second run, although the caller's name has changed.
  EXPECT_EQ(s.Run({"#1", "RA", "/HISTORY"}), 0);
  // One history record is 102 bytes, so the file size counts the records.
  EXPECT_EQ(ReadFile(s.Sys("Inbound.HIS")).size(), 102u);
  WriteRa(s, {RaRecord(1, "Bea", "Oslo", 11, 1)});  // the same old stamp: not newer than the last write
  EXPECT_EQ(s.Run({"#1", "RA", "/HISTORY"}), 0);
  EXPECT_EQ(ReadFile(s.Sys("LastCall.IM")).substr(1, 3), "Ann");
  EXPECT_EQ(ReadFile(s.Sys("Inbound.HIS")).size(), 102u);
}

// A call already in the last-call file (the same CallTime and caller name)
// is not recorded again, whatever the stamps say; anything else is.
TEST(Callmark, ACallAlreadyRecordedIsNotRecordedAgain) {
  // Each case puts a different record in LastCall.IM and runs the same call by Ann against it.
  // Only the time and the whole name decide: other details do not make a new call, while a longer
  // name that starts with "Ann" does.
  struct Case {
    const char* what;
    Bytes held;  // LastCall.IM before the run
    bool recorded;
  } cases[] = {
      {"same stamp and name", LastCallBytes("Ann", "Oslo", 1, 10, 1, 0, kCallerSeconds), false},
      {"same stamp and name, other details", LastCallBytes("Ann", "Bergen", 2, 99, 9, 3, kCallerSeconds), false},
      {"same stamp, other name", LastCallBytes("Bea", "Oslo", 1, 10, 1, 0, kCallerSeconds), true},
      {"a name that begins the same", LastCallBytes("Ann Other", "Oslo", 1, 10, 1, 0, kCallerSeconds), true},
      {"later stamp, same name", LastCallBytes("Ann", "Oslo", 1, 10, 1, 0, kCallerSeconds - 2), true},
      {"no whole record held", Bytes(83, 0), true},
  };
  for (const Case& c : cases) {
    CallmarkSystem s;
    WriteFile(s.Sys("LastCall.IM"), c.held);
    // Older than the caller file, so the stamps allow the update and only the held record can
    // prevent it.
    SetModified(s.Sys("LastCall.IM"), kOldTime);
    WriteRa(s, {RaRecord(1, "Ann", "Oslo", 10, 1)});
    EXPECT_EQ(s.Run({"#1", "RA", "/History"}), 0) << c.what;
    std::string after = ReadFile(s.Sys("LastCall.IM"));
    if (c.recorded) {
      // For the 83-byte file this also shows that the run extends it to a full record of 84 bytes.
      EXPECT_EQ(after.substr(0, 84), LastCallBytes("Ann", "Oslo", 1, 10, 1, 0, kCallerSeconds).Str()) << c.what;
      EXPECT_EQ(ReadFile(s.Sys("Inbound.HIS")).size(), 102u) << c.what;
    } else {
      EXPECT_EQ(after, c.held.Str()) << c.what;
      // A refused call must leave the stamp alone as well as the bytes.
      EXPECT_EQ(Modified(s.Sys("LastCall.IM")), kOldTime) << c.what;
      EXPECT_EQ(ReadFile(s.Sys("Inbound.HIS")), "") << c.what;
    }
  }
}

// A hook fired twice for one call, within the two seconds a stamp cannot
// tell apart: one history record.
TEST(Callmark, TwoRunsForOneCallAppendOneHistoryRecord) {
  CallmarkSystem s;
  WriteRa(s, {RaRecord(1, "Ann", "Oslo", 10, 1)});
  EXPECT_EQ(s.Run({"#1", "RA", "/History"}), 0);
  // Equal stamps let the run through, as UpdateDecisionByStamps shows, so it is the comparison
  // with the held record that keeps the history at one entry.
  SetModified(s.Sys("LastCall.IM"), kCallerTime);  // written in the caller file's two seconds
  EXPECT_EQ(s.Run({"#1", "RA", "/History"}), 0);
  EXPECT_EQ(ReadFile(s.Sys("Inbound.HIS")).size(), 102u);

  // Faxes are told apart by the clock alone: two in the same two seconds are one.
  SetModified(s.Sys("LastCall.IM"), kOldTime);
  // An even second. 1798208131 falls in the same two-second step and is taken for the same fax,
  // while 1798208132 starts the next step and counts as a new one. The history therefore goes from
  // 102 to 204 bytes, stays there, and then reaches 306.
  platform::SetClockForTest(std::time_t{1798208130});
  EXPECT_EQ(s.Run({"#1", "FAX", "/History"}), 0);
  // Put back to 1992 before each fax, so that the stamp of the previous write cannot be what stops
  // the run.
  SetModified(s.Sys("LastCall.IM"), kOldTime);
  platform::SetClockForTest(std::time_t{1798208131});
  EXPECT_EQ(s.Run({"#1", "FAX", "/History"}), 0);
  EXPECT_EQ(ReadFile(s.Sys("Inbound.HIS")).size(), 204u);
  SetModified(s.Sys("LastCall.IM"), kOldTime);
  platform::SetClockForTest(std::time_t{1798208132});
  EXPECT_EQ(s.Run({"#1", "FAX", "/History"}), 0);
  // The clock is not part of the fixture, so it has to be released here; the fixture's end would
  // not do it.
  platform::SetClockForTest(std::nullopt);
  EXPECT_EQ(ReadFile(s.Sys("Inbound.HIS")).size(), 306u);
}

TEST(Callmark, HistoryRecordAppendedToTheTaskFile) {
  CallmarkSystem s;
  platform::SetClockForTest(std::time_t{1798208130});  // 25 December 2026 14:15:30 UTC
  // The name has 35 characters to show the cut to 30 in the history record.
  WriteRa(s, {RaRecord(5, std::string(35, 'N'), "Kiel", 77, 88)});
  // One record of 0x11 already there: the new one must follow it at offset 102 and leave it
  // unchanged.
  WriteFile(s.Sys("Inbound.005"), Bytes(102, 0x11));
  SetModified(s.Sys("Inbound.005"), kOldTime);
  EXPECT_EQ(s.Run({"#5", "RA", "/history"}), 0);
  platform::SetClockForTest(std::nullopt);

  Bytes expected(102, 0);
  // The date and time come from the clock, not from the 1993 stamp of the caller file. They are
  // six words, followed by the line, the two words of the caller record and a zero.
  expected.U16(0, 2026).U16(2, 12).U16(4, 25).U16(6, 14).U16(8, 15).U16(10, 30);
  expected.U16(12, 5).U16(14, 77).U16(16, 88).U16(18, 0);
  expected.P(20, std::string(30, 'N')).P(51, "Kiel");
  std::string history = ReadFile(s.Sys("Inbound.005"));
  ASSERT_EQ(history.size(), 204u);
  EXPECT_EQ(history.substr(0, 102), std::string(102, '\x11'));
  // Bytes of a text field behind its text carry no meaning: compare the texts.
  std::string got = history.substr(102);
  EXPECT_EQ(got.substr(0, 20), expected.Str().substr(0, 20));
  // The name fills its field, so the length byte and all 30 characters can be compared.
  EXPECT_EQ(got.substr(20, 31), expected.Str().substr(20, 31));
  // Only the length byte and "Kiel" are compared here; bytes 56 to 89 of the record stay
  // unchecked.
  EXPECT_EQ(got.substr(51, 5), expected.Str().substr(51, 5));
  EXPECT_EQ(got.substr(90), std::string(12, '\0'));
}

TEST(Callmark, HistoryRecordLandsAtTheEndOfAFileOfOver65535Records) {
  CallmarkSystem s;
  // 65536 whole records and 50 bytes of another. The new record goes to the last whole boundary,
  // 6684672, over the 50 bytes, and ends the file at 6684774. A record number kept in 16 bits
  // would wrap to 0 and hit the start of the file.
  std::filesystem::resize_file(s.Sys("Inbound.HIS"), 65536u * 102u + 50u);
  SetModified(s.Sys("Inbound.HIS"), kOldTime);
  WriteRa(s, {RaRecord(1, "Ann", "Oslo", 10, 1)});
  EXPECT_EQ(s.Run({"#1", "RA", "/History"}), 0);
  std::string history = ReadFile(s.Sys("Inbound.HIS"));
  ASSERT_EQ(history.size(), 65537u * 102u);
  // The literal is split after \x03 because a hex escape runs on through hex digits and would take
  // in the A of "Ann".
  EXPECT_EQ(history.substr(65536u * 102u + 20, 4), std::string("\x03" "Ann", 4));
}

TEST(Callmark, FaxRunOnTask3) {
  CallmarkSystem s;
  platform::SetClockForTest(std::time_t{1798208131});  // 25 December 2026 14:15:31, kept as :30
  EXPECT_EQ(s.Run({"#3", "FAX"}), 0);
  platform::SetClockForTest(std::nullopt);
  // Built by hand because LastCallBytes sets the location's count to 30, while a fax record leaves
  // it 0. The line word at 72 is 0 too, and the task number 3 stands in both words at 74 and 76.
  Bytes expected(84, 0);
  expected.U8(0, 30).Raw(1, "Inbound Fax");
  expected.U16(74, 3).U16(76, 3).U32(80, 1798208130);
  EXPECT_EQ(ReadFile(s.Sys("LastCall.003")), expected.Str());
  EXPECT_NE(s.out.find("Callmark ∙ InterMail/Incoming Fax Last Caller Utility ∙ v .90"), std::string::npos);
}

TEST(Callmark, UsageForFewArgumentsOrAnUnknownMode) {
  CallmarkSystem s;
  const std::string usage = "Callmark ∙ InterMail Last Caller Utility ∙ v .90\n" + std::string(common::NoticeLine()) +
                            "\n\n\n     Command Line:\n\n          Callmark #node bbsmode [/History]\n\n"
                            "     Examples:\n\n          Callmark #1 RA /History\n          Callmark #5 WC\n";
  // Asked for with no arguments: 0. A node without a mode, or a mode not
  // known (a typing mistake in a hook), is a failure a script must see.
  EXPECT_EQ(s.Run({}), 0);
  EXPECT_EQ(s.out, usage);
  EXPECT_EQ(s.Run({"#1"}), 1);
  EXPECT_EQ(s.out, usage);
  EXPECT_EQ(s.Run({"#1", "PCBOARD"}), 1);
  EXPECT_EQ(s.out, usage);
  // A mode that merely begins with a known one is refused: RAA is not taken for RA.
  EXPECT_EQ(s.Run({"#1", "RAA", "/History"}), 1);
  EXPECT_EQ(ReadFile(s.Sys("LastCall.IM")), std::string(84, '\xEE'));
  // The mode is looked at only after FD.Sys was read.
  std::filesystem::remove(s.root / "IM/FD.Sys");
  EXPECT_EQ(s.Run({"#1", "PCBOARD"}), 1);
  EXPECT_EQ(s.out, "     C:\\IM\\FD.Sys Not Found!\n");
}

TEST(Callmark, AFailureIsAlsoOnStandardErrorWhenTheScreenIsRedirected) {
  CallmarkSystem s;
  // Plays a redirected screen. Failures then appear on standard error too, without the five-space
  // indent of the screen text; plain usage, which is no failure, does not.
  platform::console::ForceTerminal(false);
  EXPECT_EQ(s.Run({}), 0);
  EXPECT_EQ(s.errors, "");
  EXPECT_EQ(s.Run({"#1", "RAA"}), 1);
  EXPECT_EQ(s.errors, "Callmark #node bbsmode [/History]\n");
  // Nothing has made this file in the fixture; remove simply returns false for a path that is not
  // there.
  std::filesystem::remove(s.root / "RA/LastCall.BBS");
  EXPECT_EQ(s.Run({"#1", "RA"}), 1);
  EXPECT_EQ(s.errors, "C:\\RA\\LastCall.BBS Not Found!\n");
  // With a terminal the message is on the screen already, so standard error must stay empty.
  platform::console::ForceTerminal(true);
  EXPECT_EQ(s.Run({"#1", "RA"}), 1);
  EXPECT_EQ(s.errors, "");
  platform::console::ForceTerminal(std::nullopt);
}

// The results fit a number read from the first four characters only: #0012 gives 1 and #0051 gives
// 5. An argument without a number, such as RA, gives task 1.
TEST(Callmark, TaskFromTheNodeArgument) {
  struct Case {
    const char* arg;
    const char* lastCall;
  } cases[] = {{"#1", "LastCall.IM"},  {"#01", "LastCall.IM"}, {"#001", "LastCall.IM"}, {"#0012", "LastCall.IM"},
               {"#5", "LastCall.005"}, {"#2", "LastCall.002"}, {"RA", "LastCall.IM"},   {"#0051", "LastCall.005"}};
  for (const Case& c : cases) {
    CallmarkSystem s;
    // One caller file serves each case: whatever the task, the same caller is expected, and only
    // the file written differs. The name is a length byte at 4 with its text from 5.
    WriteFile(s.root / "TG/LastOn.Dat", Bytes(74, 0).U16(0, 9).P(4, "Tess"));
    SetModified(s.root / "TG/LastOn.Dat", kCallerTime);
    EXPECT_EQ(s.Run({c.arg, "tg"}), 0) << c.arg;
    EXPECT_EQ(ReadFile(s.Sys(c.lastCall)).substr(1, 4), "Tess") << c.arg;
  }
}

TEST(Callmark, HistoryOnlyFromTheThirdArgument) {
  CallmarkSystem s;
  WriteRa(s, {RaRecord(1, "Ann", "Oslo", 10, 1)});
  // The switch stands where the node belongs, so it is read as a node without a number and means
  // task 1. The third argument is not the switch, so the update is made without history.
  EXPECT_EQ(s.Run({"/History", "RA", "x"}), 0);
  EXPECT_EQ(ReadFile(s.Sys("Inbound.HIS")), "");
  EXPECT_EQ(ReadFile(s.Sys("LastCall.IM")).substr(1, 3), "Ann");
}

TEST(Callmark, MissingFilesAreReportedAndEndWithOne) {
  CallmarkSystem s;
  WriteRa(s, {RaRecord(1, "Ann", "Oslo", 10, 1)});
  // The last-call file is written before the history file is opened, so this failure comes too
  // late to undo the update.
  std::filesystem::remove(s.Sys("Inbound.HIS"));
  EXPECT_EQ(s.Run({"#1", "RA", "/History"}), 1);
  EXPECT_NE(s.out.find("     C:\\IM\\SYSTEM\\Inbound.HIS Not Found!\n"), std::string::npos);
  EXPECT_EQ(ReadFile(s.Sys("LastCall.IM")).substr(1, 3), "Ann");  // the update stands

  std::filesystem::remove(s.Sys("LastCall.IM"));
  EXPECT_EQ(s.Run({"#1", "RA"}), 1);
  EXPECT_NE(s.out.find("     C:\\IM\\SYSTEM\\LastCall.IM Not Found!\n"), std::string::npos);
  // The program updates a last-call file but never makes one.
  EXPECT_FALSE(std::filesystem::exists(s.Sys("LastCall.IM")));

  std::filesystem::remove(s.root / "RA/LastCall.BBS");
  // Node 2, because LastCall.002 still exists; the caller file is then the only one missing.
  EXPECT_EQ(s.Run({"#2", "RA"}), 1);
  EXPECT_NE(s.out.find("     C:\\RA\\LastCall.BBS Not Found!\n"), std::string::npos);
}

TEST(Callmark, ReadOnlyFdSysIsRead) {
  CallmarkSystem s;
  // Opening FD.Sys for writing as well would fail on these permissions, so the test holds the
  // program to a read-only open.
  std::filesystem::permissions(s.root / "IM/FD.Sys", std::filesystem::perms::owner_read |
                                                        std::filesystem::perms::group_read |
                                                        std::filesystem::perms::others_read);
  WriteRa(s, {RaRecord(1, "Ann", "Oslo", 10, 1)});
  EXPECT_EQ(s.Run({"#1", "RA"}), 0);
  EXPECT_EQ(ReadFile(s.Sys("LastCall.IM")).substr(1, 3), "Ann");
}

// Each case cuts one input file just short of what is read from it, for example 117 bytes where an
// RA record takes 118. The run must stop before it touches a last-call file.
TEST(Callmark, BadInputEndsWithRuntimeErrorAndLeavesTheLastCallFile) {
  struct Case {
    const char* what;
    // A plain function pointer is enough, since the lambdas capture nothing and get the system as
    // an argument.
    void (*spoil)(CallmarkSystem&);
    std::vector<std::string> args;
  } cases[] = {
      {"FD.Sys too short", [](CallmarkSystem& s) { WriteFile(s.root / "IM/FD.Sys", Bytes(kFdSysSystemDirectory, 0x41)); }, {"#1", "FAX"}},
      {"caller file without a record", [](CallmarkSystem& s) { WriteFile(s.root / "RA/LastCall.BBS", Bytes(117, 1)); },
       {"#1", "RA"}},
      {"MakeWild.Dat ends before 163",
       [](CallmarkSystem& s) { WriteFile(s.root / "WC/MakeWild.Dat", Bytes(163, 0)); }, {"#1", "WC"}},
      {"MakeWild.Dat ends inside its text",
       [](CallmarkSystem& s) { WriteFile(s.root / "WC/MakeWild.Dat", Bytes(164, 0).U8(163, 10).Raw(164, "C:\\W")); },
       {"#1", "WC"}},
      {"NodeInfo.Dat without the record",
       [](CallmarkSystem& s) {
         // This file must be good, or the run would stop here and not reach NodeInfo.Dat.
         WriteFile(s.root / "WC/MakeWild.Dat", Bytes(200, 0).P(163, "C:\\WC"));
         // Two records of 238 bytes, which do not include the one for node 2.
         WriteFile(s.root / "WC/NodeInfo.Dat", Bytes(238 * 2, 1));
       },
       {"#2", "WC"}},
  };
  for (const Case& c : cases) {
    CallmarkSystem s;
    c.spoil(s);
    EXPECT_EQ(s.Run(c.args), 100) << c.what;
    EXPECT_NE(s.errors.find("Runtime error 100"), std::string::npos) << c.what;
    EXPECT_EQ(ReadFile(s.Sys("LastCall.IM")), std::string(84, '\xEE')) << c.what;
    // The last case runs as task 2, so its file is checked along with that of task 1.
    EXPECT_EQ(ReadFile(s.Sys("LastCall.002")), std::string(84, '\xEE')) << c.what;
  }
}

#ifdef _WIN32
// The built callmark.exe, run as a program of its own: what it writes to
// standard error through a pipe, and its exit code. Standard output is a
// pipe too, or missing when `withOutput` is false.
struct BuiltRun {
  // Stays -1 when the program could not be started, which no expected exit code equals.
  int code = -1;
  std::string errors;
};

BuiltRun RunBuilt(const std::wstring& arguments, bool withOutput) {
  BuiltRun run;
  SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
  HANDLE errRead = nullptr, errWrite = nullptr, outRead = nullptr, outWrite = nullptr;
  CreatePipe(&errRead, &errWrite, &inherit, 1 << 16);
  CreatePipe(&outRead, &outWrite, &inherit, 1 << 16);
  // The read ends stay with the test; only the write ends are meant for the child.
  SetHandleInformation(errRead, HANDLE_FLAG_INHERIT, 0);
  SetHandleInformation(outRead, HANDLE_FLAG_INHERIT, 0);
  STARTUPINFOW start{};
  start.cb = sizeof start;
  start.dwFlags = STARTF_USESTDHANDLES;
  start.hStdOutput = withOutput ? outWrite : nullptr;
  start.hStdError = errWrite;
  const std::wstring program = BuiltCallmark().wstring();
  // A separate, changeable string, because CreateProcessW may write to its command line. The
  // quotes keep a path with spaces in one piece.
  std::wstring line = L"\"" + program + L"\" " + arguments;
  PROCESS_INFORMATION process{};
  const BOOL started =
      CreateProcessW(program.c_str(), line.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &start, &process);
  // The test must drop its own write ends before reading. While one is open the pipe has no end,
  // and the loop below would wait forever after the child has gone.
  CloseHandle(errWrite);
  CloseHandle(outWrite);
  if (started) {
    char buf[4096];
    DWORD n = 0;
    while (::ReadFile(errRead, buf, sizeof buf, &n, nullptr) && n > 0) run.errors.append(buf, n);
    // Standard error has ended by now, so the exit should be near. If 20 s were not enough, the
    // code read below would be 259, STILL_ACTIVE.
    WaitForSingleObject(process.hProcess, 20000);
    DWORD code = 0;
    GetExitCodeProcess(process.hProcess, &code);
    run.code = static_cast<int>(code);
    CloseHandle(process.hProcess);
    CloseHandle(process.hThread);
  }
  CloseHandle(errRead);
  // Nothing reads this pipe, so what the child prints has to fit the 64 KB asked for above.
  CloseHandle(outRead);
  return run;
}

// Standard error through a pipe holds the Linux build's bytes, LF ends
// and all; a missing standard output is a write error, as a closed one
// is on Linux.
TEST(Callmark, TheBuiltProgramsLinesAreTheLinuxOnes) {
  BuiltRun refused = RunBuilt(L"--bogus", true);
  EXPECT_EQ(refused.code, 2);
  EXPECT_EQ(refused.errors, "callmark: unknown option --bogus (callmark --help shows the usage)\n");
  // Without an output handle the version text has nowhere to go, and the program must report that
  // with exit code 1 instead of ending with 0.
  BuiltRun unseen = RunBuilt(L"--version", false);
  EXPECT_EQ(unseen.code, 1);
  EXPECT_EQ(unseen.errors, "callmark: write error: Bad file descriptor\n");
}
#endif

}  // namespace
