// Whole runs of Scrivane on small systems: which files it reads, what it
// writes, and what a failure leaves behind.
#include "scrivane/scrivane.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "common/frame.h"
#include "scrivane/export_fixture.h"
#include "scrivane/split_lines.h"
#include "support/fault_support.h"

namespace {

using testsupport::BareFdSys;
using testsupport::Bytes;
using testsupport::ExportSystem;
using testsupport::MailerTaskBytes;
using testsupport::ModemTaskBytes;
using testsupport::ReadFile;
using testsupport::SplitLines;
using testsupport::WriteFile;

const std::string kCrLf = "\r\n";
// The last label of the printer section, and so the end of an export without task files. With an
// empty printer type nothing follows it but the line end.
const std::string kPrinterTypeLine = "Printer Type...............: ";
const std::string kPreviousExport = "the previous export\r\n";
using Names = std::vector<std::string>;
// The folder's names when no task file was written, since the SYSTEM folder only appears in tests
// that put something into it.
const Names kExportFiles = {"FD.Sys", "INTRMAIL.TCF"};
const Names kSystemFiles = {"FD.Sys", "INTRMAIL.TCF", "SYSTEM"};

// The title lines of the per-task sections, in the order written.
std::vector<std::string> TaskTitles(const std::string& text) {
  // The dot in "{Mailer." matters: it leaves out the title "{Mailer Configuration}" of the general
  // section, which every export has. The frame character 0xBA in front keeps out field values that
  // happen to contain such a text.
  std::vector<std::string> titles;
  for (const std::string& line : SplitLines(text))
    if (line.starts_with("\xBA") && (line.find("{Mailer.") != std::string::npos || line.find("{Modem.") != std::string::npos))
      titles.push_back(line);
  return titles;
}

// The screen text is UTF-8, where E2 88 99 is the bullet, while the export itself uses single-byte
// code page 437 characters.
TEST(Scrivane, ShowsTheBannerAndNothingElse) {
  ExportSystem s;
  WriteFile(s.Im("FD.Sys"), BareFdSys());
  EXPECT_EQ(s.Run(), 0);
  EXPECT_EQ(s.out,
            "Scrivane \xE2\x88\x99 InterMail Text Configuration File Export Utility \xE2\x88\x99 v .90\n" +
                std::string(common::NoticeLine()) + "\n\n");
  EXPECT_EQ(s.errors, "");
}

TEST(Scrivane, WithoutTaskFilesTheExportEndsWithThePrinterSection) {
  ExportSystem s;
  WriteFile(s.Im("FD.Sys"), BareFdSys());
  ASSERT_EQ(s.Run(), 0);
  std::string text = s.ExportText();
  ASSERT_TRUE(text.ends_with(kPrinterTypeLine + kCrLf));
  std::vector<std::string> lines = SplitLines(text);
  // The date is 26 characters long and is centred in the 79 columns of the header: (79 - 26) / 2
  // gives 26 blanks. A fixed date can be expected only because the fixture supplies it instead of
  // the real clock.
  EXPECT_EQ(lines[2], std::string(26, ' ') + "Saturday December 25, 1993");
  // Four header lines plus the mailer, editor, shared, terminal and printer sections, 296 in all.
  // The tests of the single sections expect the same five counts, so a new field changes both
  // places.
  EXPECT_EQ(lines.size(), 4u + 84 + 55 + 89 + 39 + 25);
  EXPECT_TRUE(TaskTitles(text).empty());
}

// The mailer file has the higher task number on purpose: if the export went task by task,
// Modem.001 would come first.
TEST(Scrivane, MailerSectionsComeBeforeModemSectionsInTaskOrder) {
  ExportSystem s;
  WriteFile(s.Im("FD.Sys"), BareFdSys());
  WriteFile(s.Sys("Mailer.003"), MailerTaskBytes("3"));
  WriteFile(s.Sys("Modem.001"), ModemTaskBytes("1"));
  ASSERT_EQ(s.Run(), 0);
  std::string text = s.ExportText();
  // Titles are centred in 32 columns between the frame characters. The modem title has 25
  // characters and its odd blank stands on the left, unlike the printer title, which has it on the
  // right.
  const std::vector<std::string> want = {"\xBA   {Mailer.003 Configuration}   \xBA",
                                         "\xBA    {Modem.001 Configuration}   \xBA"};
  EXPECT_EQ(TaskTitles(text), want);
  // A task section starts with an empty line and then the upper left corner of its frame, directly
  // behind the last printer line.
  EXPECT_NE(text.find(kPrinterTypeLine + kCrLf + kCrLf + "\xC9"), std::string::npos);
  EXPECT_NE(text.find("System Name................: System 3\r\n"), std::string::npos);
  // No connect strings: the modem section ends the file with its last line.
  EXPECT_TRUE(text.ends_with("Dial Control File..........: DIAL1.CTL\r\n"));
}

TEST(Scrivane, TasksOneToTenOnlyWithThreeDigitExtensions) {
  ExportSystem s;
  WriteFile(s.Im("FD.Sys"), BareFdSys());
  // Only the two files numbered 010 qualify. 000 and 011 lie just outside the range, and
  // "Mailer.10" has the right number but too few digits.
  for (const char* name : {"Mailer.010", "Mailer.011", "Mailer.10", "Modem.010", "Modem.000", "Modem.011"})
    WriteFile(s.Sys(name), std::string(name).starts_with("Mailer") ? MailerTaskBytes(name) : ModemTaskBytes(name));
  ASSERT_EQ(s.Run(), 0);
  const std::vector<std::string> want = {"\xBA   {Mailer.010 Configuration}   \xBA",
                                         "\xBA    {Modem.010 Configuration}   \xBA"};
  EXPECT_EQ(TaskTitles(s.ExportText()), want);
}

// The directory stored in FD.Sys and the names on disk each vary in case, which matters on hosts
// whose file system tells cases apart.
TEST(Scrivane, FindsTaskFilesWhateverTheCaseAndTheTrailingBackslash) {
  for (const char* dir : {"C:\\IM\\SYSTEM", "C:\\IM\\SYSTEM\\", "c:\\im\\system"}) {
    ExportSystem s;
    WriteFile(s.Im("FD.Sys"), BareFdSys(dir));
    WriteFile(s.Sys("MAILER.002"), MailerTaskBytes("2"));
    WriteFile(s.Sys("modem.002"), ModemTaskBytes("2"));
    ASSERT_EQ(s.Run(), 0) << dir;
    EXPECT_EQ(TaskTitles(s.ExportText()).size(), 2u) << dir;
  }
}

TEST(Scrivane, ConnectStringsFollowTheModemLines) {
  ExportSystem s;
  WriteFile(s.Im("FD.Sys"), BareFdSys());
  // The block announces two connect strings but three follow, so the last record has to stay out
  // of the export.
  Bytes modem = ModemTaskBytes("1", 2);
  modem.Append(Bytes(59, 0).Z(0, "CONNECT 14400", 49).U8(49, 5).U32(51, 14400));
  // The noise behind the text's zero must not show, and 0xFFFFFFFF has to come out as the signed
  // number -1.
  modem.Append(Bytes(59, 0xEE).Z(0, "CONNECT 2400/ARQ", 49).U8(49, 1).U8(50, 2).U32(51, 2400).U32(55, 0xFFFFFFFFu));
  modem.Append(Bytes(59, 0).Z(0, "NOT COUNTED", 49));
  WriteFile(s.Sys("Modem.001"), modem);
  ASSERT_EQ(s.Run(), 0);
  EXPECT_TRUE(s.ExportText().ends_with(
      "Dial Control File..........: DIAL1.CTL\r\n"
      "Modem Connect String.......:   5   0  14400           0 CONNECT 14400\r\n"
      "Modem Connect String.......:   1   2   2400          -1 CONNECT 2400/ARQ\r\n"));
}

TEST(Scrivane, AShortModemFileGivesZerosForEveryAnnouncedConnectString) {
  ExportSystem s;
  WriteFile(s.Im("FD.Sys"), BareFdSys());
  // 65535 is the largest count the 16-bit field can hold, so a loop with a 16-bit counter that
  // runs up to and including it would never end.
  Bytes modem = ModemTaskBytes("1", 65535);
  modem.Append(Bytes(59, 0).Z(0, "CONNECT", 49).U8(49, 1));
  modem.Append(Bytes(20, 0).Z(0, "CUT SHORT", 20));  // a record the file's end cuts off
  WriteFile(s.Sys("Modem.001"), modem);
  WriteFile(s.Sys("Modem.002"), Bytes(700, 0).U16(698, 2).Z(647, "Short", 51));
  ASSERT_EQ(s.Run(), 0);
  std::vector<std::string> lines = SplitLines(s.ExportText());
  const std::string zeros = "Modem Connect String.......:   0   0      0           0 ";
  auto first = std::find(lines.begin(), lines.end(), "Modem Connect String.......:   1   0      0           0 CONNECT");
  ASSERT_NE(first, lines.end());
  // The 20 bytes that are there still count: the text is shown and the missing numbers read as
  // zeros.
  EXPECT_EQ(*(first + 1), "Modem Connect String.......:   0   0      0           0 CUT SHORT");
  // Of the 65535 announced strings two had data, which leaves 65533 lines of zeros. Modem.002 adds
  // its two, and as it comes last the search can run to the end of the export.
  std::size_t zeroLines = static_cast<std::size_t>(std::count(first + 2, lines.end(), zeros));
  EXPECT_EQ(zeroLines, 65533u + 2);
  // Modem.002: 700 bytes; the dial control file and both connect strings are missing.
  const std::vector<std::string> tail(lines.end() - 4, lines.end());
  const std::vector<std::string> wantTail = {"Modem Name.................: Short", "Dial Control File..........: ", zeros,
                                             zeros};
  EXPECT_EQ(tail, wantTail);
}

// A file no one may write to: read-only for its owner, and immutable when
// the tests run as root (whom permissions do not stop) on a file system
// that has the flag.
struct UnwritableFile {
  std::filesystem::path path;
  // True only if the flag was really set, so the destructor does not clear one that was never
  // there.
  bool immutable = false;
  // Permissions come first, because an immutable file refuses any later change to them, even by
  // root.
  explicit UnwritableFile(std::filesystem::path p) : path(std::move(p)) {
    std::filesystem::permissions(path, std::filesystem::perms::owner_read);
    if (testsupport::IsRoot()) immutable = testsupport::SetImmutableFlag(path, true);
  }
  // The flag has to go before the test's folder can be deleted. Declared after the ExportSystem,
  // this object is destroyed before it, so the order holds as long as tests declare it second.
  ~UnwritableFile() {
    if (immutable) testsupport::SetImmutableFlag(path, false);
  }
  // A copy would clear the flag when it is destroyed, while the first object still relies on it.
  UnwritableFile(const UnwritableFile&) = delete;
  UnwritableFile& operator=(const UnwritableFile&) = delete;
};

// Opening a task file for reading and writing would fail here, so this holds the program to read
// access.
TEST(Scrivane, TaskFilesThatCannotBeWrittenAreExported) {
  ExportSystem s;
  WriteFile(s.Im("FD.Sys"), BareFdSys());
  WriteFile(s.Sys("Mailer.001"), MailerTaskBytes("1"));
  WriteFile(s.Sys("Modem.001"), ModemTaskBytes("1"));
  UnwritableFile mailer(s.Sys("Mailer.001"));
  UnwritableFile modem(s.Sys("Modem.001"));
  ASSERT_EQ(s.Run(), 0) << s.errors;
  EXPECT_EQ(TaskTitles(s.ExportText()).size(), 2u);
}

// FD.Sys is only read, with read access: one owned by the mailer's account
// or kept on a read-only share still exports.
TEST(Scrivane, AnFdSysThatCannotBeWrittenIsExported) {
  ExportSystem s;
  Bytes fdSys = BareFdSys();
  // A value of its own at the end of the export proves that FD.Sys was really read.
  fdSys.Raw(14634, "LASER");
  WriteFile(s.Im("FD.Sys"), fdSys);
  UnwritableFile locked(s.Im("FD.Sys"));
  ASSERT_EQ(s.Run(), 0) << s.out << s.errors;
  EXPECT_TRUE(s.ExportText().ends_with(kPrinterTypeLine + "LASER\r\n"));
}

TEST(Scrivane, ASecondRunReplacesTheFirstExport) {
  ExportSystem s;
  WriteFile(s.Im("FD.Sys"), BareFdSys());
  WriteFile(s.Sys("Mailer.001"), MailerTaskBytes("1"));
  ASSERT_EQ(s.Run(), 0);
  std::string first = s.ExportText();
  // Without the mailer file the second export is shorter, so anything left over from the first
  // would show behind the printer line.
  std::filesystem::remove(s.Sys("Mailer.001"));
  ASSERT_EQ(s.Run(), 0);
  std::string second = s.ExportText();
  EXPECT_TRUE(first.size() > second.size());
  EXPECT_TRUE(second.ends_with(kPrinterTypeLine + kCrLf));
  EXPECT_EQ(s.ImNames(), kSystemFiles);
}

TEST(Scrivane, AnExportWrittenInAnotherCaseIsReplacedUnderItsOwnName) {
  ExportSystem s;
  WriteFile(s.Im("FD.Sys"), BareFdSys());
  WriteFile(s.Im("IntrMail.TCF"), kPreviousExport);
  ASSERT_EQ(s.Run(), 0);
  EXPECT_TRUE(ReadFile(s.Im("IntrMail.TCF")).ends_with(kPrinterTypeLine + kCrLf));
  // The list has one export only: a second file named INTRMAIL.TCF beside the old one would fail
  // here on a file system that tells cases apart.
  EXPECT_EQ(s.ImNames(), (Names{"FD.Sys", "IntrMail.TCF"}));
}

TEST(Scrivane, WithoutImTheCurrentDirectoryIsUsed) {
  ExportSystem s;
  // Passing a null value takes the variable IM away for this test. FD.Sys then lies in the root
  // itself and not in its IM folder, so only the current directory can lead to it.
  testsupport::ScopedEnv noIm("IM", nullptr);
  WriteFile(s.root / "FD.Sys", BareFdSys());
  s.root.Enter();
  ASSERT_EQ(s.Run(), 0);
  EXPECT_TRUE(ReadFile(s.root / "INTRMAIL.TCF").ends_with(kPrinterTypeLine + kCrLf));
}

TEST(Scrivane, AMissingFdSysIsReportedAndNoExportWritten) {
  ExportSystem s;
  // No file is written in this test, so the folder has to be made by hand for the listing further
  // down.
  std::filesystem::create_directories(s.root / "IM");
  // This is an ordinary message on the normal output with exit code 1, not one of the "Runtime
  // error" endings of the failures below.
  EXPECT_EQ(s.Run(), 1);
  EXPECT_TRUE(s.out.ends_with("     C:\\IM\\FD.Sys Not Found!\n"));
  EXPECT_FALSE(std::filesystem::exists(s.Export()));
  EXPECT_TRUE(s.ImNames().empty());
}

TEST(Scrivane, FdSysOfTheRecordSizeOrLonger) {
  // The record's size is a minimum: the program accepts a longer file and ignores what lies behind
  // the record.
  for (std::size_t extra : {0u, 1u, 500u}) {
    ExportSystem s;
    Bytes fdSys = BareFdSys();
    fdSys.Raw(14634, "LASER");
    fdSys.Append(Bytes(extra, 'X'));
    WriteFile(s.Im("FD.Sys"), fdSys);
    ASSERT_EQ(s.Run(), 0);
    EXPECT_TRUE(s.ExportText().ends_with(kPrinterTypeLine + "LASER\r\n"));
  }
}

// A failure half-way removes the new file and keeps the previous export.
struct FailureCase {
  // `what` names the case in failure messages, `prepare` adds the task files after FD.Sys and the
  // previous export are in place, and `code` is both the exit code and the number in the error
  // text.
  const char* what;
  std::size_t fdSysSize;
  void (*prepare)(ExportSystem&);
  int code;
};

// Data that ends too early gives 100, and a file that cannot be opened gives 5. A folder with a
// task file's name stands in for the latter, as it is found but cannot be read as a file.
const FailureCase kFailures[] = {
    {"FD.Sys one byte short", testsupport::kFdSysSize - 1, [](ExportSystem&) {}, 100},
    {"Mailer.nnn shorter than 302 bytes", testsupport::kFdSysSize,
     [](ExportSystem& s) {
       // A good first task makes sure that its section has been produced before the second, one
       // byte short, ends the run.
       WriteFile(s.Sys("Mailer.001"), MailerTaskBytes("1"));
       WriteFile(s.Sys("Mailer.002"), MailerTaskBytes("2", 301));
     },
     100},
    {"Mailer.nnn that cannot be opened", testsupport::kFdSysSize,
     [](ExportSystem& s) { std::filesystem::create_directories(s.Sys("Mailer.004")); }, 5},
    {"Modem.nnn that cannot be opened", testsupport::kFdSysSize,
     [](ExportSystem& s) {
       // The 300 announced strings are not in the file and become lines of zeros, so much of the
       // export exists when task 9 fails.
       WriteFile(s.Sys("Modem.001"), ModemTaskBytes("1", 300));
       std::filesystem::create_directories(s.Sys("Modem.009"));
     },
     5},
};

TEST(Scrivane, AFailedRunKeepsThePreviousExport) {
  for (const FailureCase& c : kFailures) {
    ExportSystem s;
    Bytes fdSys = BareFdSys();
    fdSys.data.resize(c.fdSysSize);
    WriteFile(s.Im("FD.Sys"), fdSys);
    WriteFile(s.Export(), kPreviousExport);
    c.prepare(s);
    EXPECT_EQ(s.Run(), c.code) << c.what;
    EXPECT_EQ(s.ExportText(), kPreviousExport) << c.what;
    // The case with the short FD.Sys prepares no task files, so only there is the SYSTEM folder
    // missing. A leftover temporary file would show up in either list.
    EXPECT_EQ(s.ImNames(), c.fdSysSize == testsupport::kFdSysSize ? kSystemFiles : kExportFiles) << c.what;
    EXPECT_TRUE(s.errors.starts_with("Runtime error " + std::to_string(c.code))) << c.what << ": " << s.errors;
  }
}

TEST(Scrivane, AShortFdSysCreatesNoExport) {
  ExportSystem s;
  WriteFile(s.Im("FD.Sys"), Bytes(14698, 0));
  EXPECT_EQ(s.Run(), 100);
  EXPECT_FALSE(std::filesystem::exists(s.Export()));
  EXPECT_EQ(s.ImNames(), Names{"FD.Sys"});
}

TEST(Scrivane, AnExportThatCannotTakeItsPlaceLeavesNoNewFile) {
  ExportSystem s;
  WriteFile(s.Im("FD.Sys"), BareFdSys());
  // The run gets through all its sections and fails only at the last step, when the finished file
  // should take the export's name.
  std::filesystem::create_directories(s.Export());  // a folder where the export belongs
  EXPECT_EQ(s.Run(), 5);
  EXPECT_TRUE(std::filesystem::is_directory(s.Export()));
  EXPECT_EQ(s.ImNames(), kExportFiles);
  EXPECT_TRUE(s.errors.starts_with("Runtime error 5")) << s.errors;
}

// A disk that fills up half-way, made by a limit on the size of files.
using testsupport::FileSizeLimit;

TEST(Scrivane, AFullDiskKeepsThePreviousExport) {
  if (!FileSizeLimit::kWorks) GTEST_SKIP() << FileSizeLimit::kMissing;
  ExportSystem s;
  WriteFile(s.Im("FD.Sys"), BareFdSys());
  // The file holds no connect strings, so each of the 65535 becomes a line of zeros, 58 bytes with
  // its line end. That is about 3.8 million bytes, far beyond the limit of 200000.
  WriteFile(s.Sys("Modem.001"), ModemTaskBytes("1", 65535));
  WriteFile(s.Export(), kPreviousExport);
  int code = 0;
  {
    // The limit holds only inside this block, so it covers the run and is lifted before the
    // checks.
    FileSizeLimit limit(200000);
    code = s.Run();
  }
  EXPECT_EQ(code, 101);
  EXPECT_EQ(s.ExportText(), kPreviousExport);
  EXPECT_EQ(s.ImNames(), kSystemFiles);
  EXPECT_TRUE(s.errors.starts_with("Runtime error 101")) << s.errors;
}

}  // namespace
