/*
 * Checks the text of each export section without running the program or touching a disk. A test
 * fills an FD.Sys image at fixed offsets, `Config` parses it, `Section` passes the result to one
 * append function and splits the text into lines, and `Find` picks a line by its label. The
 * offsets are written out here rather than taken from the parser, so a shifted field in the parser
 * makes a test fail. The first five lines of a section are its heading, which is why field lines
 * are counted from index 5.
 */
#include "scrivane/sections.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "bytes/byte_writer.h"
#include "support/fd_sys.h"
#include "common/sysconfig.h"
#include "scrivane/split_lines.h"

namespace scrivane {
namespace {

using testsupport::Bytes;
using testsupport::Lines;
using testsupport::SplitLines;

// Uses EXPECT because an ASSERT returns without a value and cannot stand in a function that has a
// result. A failed parse is reported and the test goes on with an empty configuration.
sysconfig::SysConfig Config(const Bytes& b) {
  auto c = sysconfig::ParseSysConfig(b.data);
  EXPECT_TRUE(c.has_value());
  return c.value_or(sysconfig::SysConfig{});
}

// The line that begins with `label`; empty when there is none.
std::string Find(const Lines& lines, std::string_view label) {
  // The first match wins, so "User Flags" gives the line of user 1 although ten users have one.
  // The label has to begin the line, which keeps "Flags" from finding "Reserved Flags".
  auto it = std::find_if(lines.begin(), lines.end(), [&](const std::string& l) { return l.starts_with(label); });
  return it == lines.end() ? std::string() : *it;
}

// All five section functions share this signature, so tests can pass them by name or loop over
// them. Each call starts with an empty text, so line indexes count from the section's own
// beginning.
Lines Section(void (*append)(Text&, const sysconfig::SysConfig&), const Bytes& b) {
  Text out;
  append(out, Config(b));
  return SplitLines(out);
}

TEST(Header, FourLinesWithTheDate) {
  // The date comes in as finished text, so the header can be tested without a clock.
  Text text;
  AppendHeader(text, "Saturday December 25, 1993");
  const Lines out = SplitLines(text);
  ASSERT_EQ(out.size(), 4u);
  EXPECT_EQ(out[0], "");
  EXPECT_EQ(out[1], "              Text export of InterMail's Configuration files");
  EXPECT_EQ(out[2], std::string(26, ' ') + "Saturday December 25, 1993");
  EXPECT_EQ(out[3], std::string(79, '\xC4'));
}

TEST(Sections, EveryFieldLineBeginsWithALabelOfTwentyNineCharacters) {
  Bytes b(testsupport::kFdSysSize, 0);
  for (auto append : {AppendMailerSection, AppendEditorSection, AppendSharedSection, AppendTerminalSection,
                      AppendPrinterSection}) {
    Lines out = Section(append, b);
    ASSERT_GT(out.size(), 5u);
    for (std::size_t k = 5; k < out.size(); ++k) {
      ASSERT_GE(out[k].size(), 29u) << out[k];
      // A label takes 27 columns and then ": " follows, so every value starts in column 29,
      // counted from zero.
      EXPECT_EQ(out[k].substr(27, 2), ": ") << out[k];
      // The first colon of the line has to be the separator, so no label may contain one of its
      // own. A program reading the export could split each line there.
      EXPECT_EQ(out[k].find(':'), 27u) << out[k];
    }
  }
}

TEST(Sections, LineCountsOfAnEmptyConfiguration) {
  Bytes b(testsupport::kFdSysSize, 0);
  // Heading, then one line per field (a bit set of zero is a single line).
  EXPECT_EQ(Section(AppendMailerSection, b).size(), 5u + 1 + 11 + 4 + 2 + 2 + 3 + 3 + 5 + 3 + 2 + 24 + 5 + 10 + 4);
  EXPECT_EQ(Section(AppendEditorSection, b).size(), 5u + 24 + 3 + 20 + 3);
  // The 30 stands for ten users with three lines each: name, password checksum and flags. The 20
  // and 21 are the domains and the addresses.
  EXPECT_EQ(Section(AppendSharedSection, b).size(), 5u + 10 + 30 + 2 + 20 + 1 + 21);
  EXPECT_EQ(Section(AppendTerminalSection, b).size(), 5u + 4 + 12 + 12 + 6);
  EXPECT_EQ(Section(AppendPrinterSection, b).size(), 5u + 20);
}

TEST(Sections, TitleLines) {
  Bytes b(testsupport::kFdSysSize, 0);
  EXPECT_EQ(Section(AppendMailerSection, b)[2], "\xBA     {Mailer Configuration}     \xBA");
  EXPECT_EQ(Section(AppendEditorSection, b)[2], "\xBA     {Editor Configuration}     \xBA");
  EXPECT_EQ(Section(AppendSharedSection, b)[2], "\xBA     {Shared Configuration}     \xBA");
  EXPECT_EQ(Section(AppendTerminalSection, b)[2], "\xBA    {Terminal Configuration}    \xBA");
  // The printer title has 23 characters, which leaves 9 blanks for the 32 columns: four on the
  // left and five on the right.
  EXPECT_EQ(Section(AppendPrinterSection, b)[2], "\xBA    {Printer Configuration}     \xBA");
  for (auto append : {AppendMailerSection, AppendEditorSection, AppendSharedSection, AppendTerminalSection,
                      AppendPrinterSection})
    EXPECT_EQ(Section(append, b)[2].size(), 34u);
}

TEST(MailerSection, FunctionKeyValues) {
  Bytes b(testsupport::kFdSysSize, 0);
  // Gives the offset of key n, counted from one: key 3 lies at 1368 + 88 * 2 = 1544.
  auto key = [&](int n) { return static_cast<std::size_t>(1368 + 88 * (n - 1)); };
  b.Z(key(3), "EDIT.BAT", 61).Z(key(3) + 61, "Edit", 26).U8(key(3) + 87, 3);
  b.Z(key(4), "LONG.BAT", 61).Raw(key(4) + 61, "ABCDEFGHIJKLMNOPQRSTUVWXYZ").U8(key(4) + 87, 4);
  // Command and title fill their fields without a zero, so only the field sizes separate the last
  // key from its neighbours.
  b.Raw(key(24), std::string(61, 'C')).Raw(key(24) + 61, std::string(26, 'T')).U8(key(24) + 87, 255);
  Lines out = Section(AppendMailerSection, b);
  // The title is padded to 25 columns, so "Edit" gets 21 blanks before the command.
  EXPECT_EQ(Find(out, "Function Key # 3"), "Function Key # 3...........: 3 Edit" + std::string(21, ' ') + "EDIT.BAT");
  // Of the 26 letters the "Z" is dropped, and with all 25 columns taken the command follows
  // without a blank between them.
  EXPECT_EQ(Find(out, "Function Key # 4"), "Function Key # 4...........: 4 ABCDEFGHIJKLMNOPQRSTUVWXYLONG.BAT");
  EXPECT_EQ(Find(out, "Function Key # 1"), "Function Key # 1...........: 0" + std::string(26, ' '));
  EXPECT_EQ(Find(out, "Function Key #24"),
            "Function Key #24...........: 255 " + std::string(25, 'T') + std::string(61, 'C'));
}

TEST(MailerSection, NumbersTimesAndColours) {
  Bytes b(testsupport::kFdSysSize, 0);
  // The 32-bit fields are shown signed and the 16-bit one unsigned: 0xFFFFFFFF gives -1, but 65535
  // stays 65535.
  b.U32(456, 0x80000000u).U32(460, 0xFFFFFFFFu).U8(3491, 5).U16(1275, 65535);
  b.U8(1053, 8).U8(1054, 5).U8(4067, 23).U8(4068, 59);
  b.Fill(3480, 11, 7);
  b.Z(3655 + 41 * 9, "SEND.BAT", 40).U8(3655 + 41 * 9 + 40, 200);
  Lines out = Section(AppendMailerSection, b);
  EXPECT_EQ(Find(out, "Flags"), "Flags......................: -2147483648");
  EXPECT_EQ(Find(out, "Reserved Flags"), "Reserved Flags.............: -1");
  EXPECT_EQ(Find(out, "Days to keep"), "Days to keep history.......:  5");
  EXPECT_EQ(Find(out, "Maximum Request Time"), "Maximum Request Time.......: 65535");
  // Hours and minutes are padded with a blank and not with a zero, so five past eight reads " 8:
  // 5".
  EXPECT_EQ(Find(out, "Begin"), "Begin......................:  8: 5");
  EXPECT_EQ(Find(out, "Audio End"), "Audio End..................: 23:59");
  EXPECT_EQ(Find(out, "Mailer Colors"), "Mailer Colors..............:  7  7  7  7  7  7  7  7  7  7  7");
  EXPECT_EQ(Find(out, "External Mail String # 1"), "External Mail String # 1...: 0 ");
  EXPECT_EQ(Find(out, "External Mail String #10"), "External Mail String #10...: 200 SEND.BAT");

  // Two columns are a minimum width: the 5 above got a blank in front, while 120 takes three
  // columns and is not cut.
  b.U8(3491, 120);
  EXPECT_EQ(Find(Section(AppendMailerSection, b), "Days to keep"), "Days to keep history.......: 120");
}

TEST(MailerSection, TheServerPasswordIsNeverWritten) {
  Bytes b(testsupport::kFdSysSize, 0);
  b.Z(3492, "Secret", 21);
  Lines out = Section(AppendMailerSection, b);
  EXPECT_EQ(Find(out, "IM Server Password"), "IM Server Password.........: ******");
  // Looks through the whole section, since the password could also slip out through another
  // field's line.
  for (const std::string& line : out) EXPECT_EQ(line.find("Secret"), std::string::npos) << line;

  // The field behind the password is filled as well, so counting past the 21 bytes would give more
  // stars than expected.
  b.Raw(3492, std::string(21, 'p')).Raw(3513, "C:\\IN.BAT");  // no zero byte: stops at the field's size
  EXPECT_EQ(Find(Section(AppendMailerSection, b), "IM Server Password"),
            "IM Server Password.........: " + std::string(21, '*'));
  // Only the first byte becomes zero and the old characters behind it remain, yet the password has
  // to count as empty.
  b.U8(3492, 0);
  EXPECT_EQ(Find(Section(AppendMailerSection, b), "IM Server Password"), "IM Server Password.........: ");
}

TEST(MailerSection, BitSetsSpreadOverContinuationLines) {
  Bytes b(testsupport::kFdSysSize, 0);
  // 0x8003 sets bits 0, 1 and 15, which gives three lines. 65 sets bits 0 and 6, and bit 6 of the
  // audio set has no name.
  b.U16(82, 0x8003).U16(464, 65);
  Lines out = Section(AppendMailerSection, b);
  const std::string prefix = std::string(27, ' ') + ": ";
  ASSERT_GT(out.size(), 8u);
  EXPECT_EQ(out[5], "Log Level..................: Fatal Errors");
  EXPECT_EQ(out[6], prefix + "Errors");
  EXPECT_EQ(out[7], prefix + "Debug Mode");
  // The next field follows directly, which proves that the unset bits between 1 and 15 left no
  // lines of their own.
  EXPECT_EQ(out[8], "Hidden Dialing Prefix  0...: ");
  auto audio = std::find(out.begin(), out.end(), "Audio......................: Clock noise");
  ASSERT_NE(audio, out.end());
  // A set bit without a name still gets its continuation line, with nothing behind the colon.
  EXPECT_EQ(*(audio + 1), prefix);
  EXPECT_EQ(*(audio + 2), "Seconds before loading BBS.: 0");
}

TEST(SharedSection, ChecksumsAddressesAndDomains) {
  Bytes b(testsupport::kFdSysSize, 0);
  b.Z(10069, "Sysop", 37).U32(10069 + 37, 0xDEADBEEFu).U32(10069 + 41, 3);
  b.U32(10519, 0x12345678u).U32(10523, 0xFFFFFFFEu);
  b.U16(13829, 1).U16(13831, 2).U16(13833, 3).U16(13835, 0);
  // The two bytes between a domain's number and its name are not exported. They hold 0xEEEE so
  // that a number read as 32 bits would come out wrong.
  b.U16(10647, 2).U16(10649, 0xEEEE).Z(10651, "fidonet", 28);
  // Domain 20 starts at 10647 + 32 * 19 = 11255 with its name four bytes on. The name fills all 28
  // bytes, so it has to end at the field's size.
  b.U16(11255, 21).Raw(11259, std::string(28, 'd'));
  Lines out = Section(AppendSharedSection, b);
  EXPECT_EQ(Find(out, "User # 1"), "User # 1...................: Sysop");
  // The checksum 0xDEADBEEF has its top bit set and is therefore shown as a negative number.
  EXPECT_EQ(Find(out, "User Password CRC"), "User Password CRC..........: -559038737");
  EXPECT_EQ(Find(out, "User Flags"), "User Flags.................: 3");
  EXPECT_EQ(Find(out, "Exit Password CRC"), "Exit Password CRC..........: 305419896");
  EXPECT_EQ(Find(out, "Exit Flags"), "Exit Flags.................: -2");
  EXPECT_EQ(Find(out, "Domain # 1"), "Domain # 1.................: 2 fidonet");
  EXPECT_EQ(Find(out, "Domain #20"), "Domain #20.................: 21 " + std::string(28, 'd'));
  // Addresses are numbered from 0, unlike users and domains, so the last of the 21 is # 20.
  EXPECT_EQ(Find(out, "System AKA # 0"), "System AKA # 0.............: 1:2/3.0");
  EXPECT_EQ(out.back(), "System AKA #20.............: 0:0/0.0");
}

TEST(SharedSection, DirectoriesWithoutAZeroByteStopAtTheirSize) {
  Bytes b(testsupport::kFdSysSize, 0);
  // With no zero among the 71 bytes, a reader that ignored the size would run on into the data
  // behind the field.
  b.Raw(testsupport::kFdSysSystemDirectory, std::string(71, 'S')).Raw(9477, "C:\\NETMAIL\\");
  Lines out = Section(AppendSharedSection, b);
  EXPECT_EQ(Find(out, "System Directory"), "System Directory...........: " + std::string(71, 'S'));
  EXPECT_EQ(Find(out, "Netmail Directory"), "Netmail Directory..........: C:\\NETMAIL\\");
}

TEST(PrinterSection, TheLastFieldMayFillTheRecordsEnd) {
  Bytes b(testsupport::kFdSysSize, 0);
  // The field covers 14634 to 14698, the last byte of the record. Searching for a zero beyond its
  // size would read outside the buffer.
  b.Raw(14634, std::string(65, 'P'));
  Lines out = Section(AppendPrinterSection, b);
  EXPECT_EQ(out.back(), "Printer Type...............: " + std::string(65, 'P'));
  EXPECT_EQ(Find(out, "UnderLine Off"), "UnderLine Off..............: ");
}

TEST(EditorAndTerminalSections, ListsAreNumberedFromOne) {
  Bytes b(testsupport::kFdSysSize, 0);
  // The last record of a list is the one a wrong start or record size misses furthest: macro 24
  // lies at 5089 + 61 * 23 = 6492. Shift key 12 ends at 11960, exactly where control key 1 begins.
  b.Z(5089 + 61 * 23, "Macro 24", 61).Z(6560, "Origin 1", 61).Z(11588 + 31 * 11, "Shift 12", 31);
  b.Z(11960, "Ctrl 1", 31).U32(12969, 0x80000000u);
  for (std::size_t k = 0; k < 15; ++k) b.U8(7780 + k, static_cast<std::uint8_t>(k));
  Lines editor = Section(AppendEditorSection, b);
  EXPECT_EQ(Find(editor, "Macro Key #24"), "Macro Key #24..............: Macro 24");
  EXPECT_EQ(Find(editor, "Origin Line # 1"), "Origin Line # 1............: Origin 1");
  // Each colour takes two columns with a blank between them, so the one digit values line up with
  // 10 to 14.
  EXPECT_EQ(Find(editor, "Editor Colors"), "Editor Colors..............:  0  1  2  3  4  5  6  7  8  9 10 11 12 13 14");
  Lines terminal = Section(AppendTerminalSection, b);
  EXPECT_EQ(Find(terminal, "Shift Key #12"), "Shift Key #12..............: Shift 12");
  EXPECT_EQ(Find(terminal, "Control Key # 1"), "Control Key # 1............: Ctrl 1");
  EXPECT_EQ(Find(terminal, "Directory Password CRC"), "Directory Password CRC.....: -2147483648");
}

}  // namespace
}  // namespace scrivane
