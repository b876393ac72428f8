#include "scrivane/task_records.h"

#include <gtest/gtest.h>

#include <climits>

#include "bytes/byte_writer.h"
#include "support/fd_sys.h"
#include "scrivane/split_lines.h"

namespace scrivane {
namespace {

using testsupport::Bytes;
using testsupport::Lines;
using testsupport::SplitLines;

sysconfig::SysConfig WithSystemDirectory(const Bytes& field71) {
  Bytes b(testsupport::kFdSysSize, 0);
  b.Raw(testsupport::kFdSysSystemDirectory, field71.Str());
  return *sysconfig::ParseSysConfig(b.data);
}

TEST(TaskDirectory, BackslashAddedWhenMissingAndNotCutTo67) {
  struct Case {
    Bytes field;
    std::string want;
  };
  Case cases[] = {
      {Bytes().Z(0, "", 71), ""},
      {Bytes().Z(0, "C:\\IM\\SYSTEM", 71), "C:\\IM\\SYSTEM\\"},
      {Bytes().Z(0, "C:\\IM\\SYSTEM\\", 71), "C:\\IM\\SYSTEM\\"},
      {Bytes().Z(0, std::string(70, 'D'), 71), std::string(70, 'D') + "\\"},
      // 71 characters without a zero byte: the first 70 are taken.
      {Bytes().Raw(0, std::string(70, 'D') + "\\"), std::string(70, 'D') + "\\"},
      {Bytes().Raw(0, std::string(71, 'E')), std::string(70, 'E') + "\\"},
  };
  for (const Case& c : cases) EXPECT_EQ(TaskDirectory(WithSystemDirectory(c.field)), c.want);
}

TEST(TaskFileName, ThreeDigitTaskNumbers) {
  EXPECT_EQ(TaskFileName("Mailer.", 1), "Mailer.001");
  EXPECT_EQ(TaskFileName("Modem.", 10), "Modem.010");
}

TEST(MailerTask, ReadsTheSevenTextsOfTheFirst302Bytes) {
  Bytes b(302, 0xEE);
  b.Z(0, "C:\\PKT\\", 71).Z(71, "C:\\IM.LOG", 71).Z(142, "My BBS", 50).Z(192, "Town", 40);
  b.Z(232, "Country", 26).Z(258, "1-555-1234", 24).Raw(282, std::string(20, 'F'));
  auto m = ParseMailerTask(b.data);
  ASSERT_TRUE(m.has_value());
  Text text;
  AppendMailerTaskSection(text, 3, *m);
  const Lines out = SplitLines(text);
  const Lines want = {"",
                      "\xC9" + std::string(32, '\xCD') + "\xBB",
                      "\xBA   {Mailer.003 Configuration}   \xBA",
                      "\xC8" + std::string(32, '\xCD') + "\xBC",
                      "",
                      "Packet Directory...........: C:\\PKT\\",
                      "Log File...................: C:\\IM.LOG",
                      "System Name................: My BBS",
                      "System Location............: Town",
                      "System Country.............: Country",
                      "System Phone...............: 1-555-1234",
                      "System Flags...............: " + std::string(20, 'F')};
  EXPECT_EQ(out, want);
  EXPECT_EQ(out[2].size(), 34u);
}

TEST(MailerTask, ShorterThan302BytesIsNoRecord) {
  EXPECT_FALSE(ParseMailerTask(Bytes(301, 0).data).has_value());
  EXPECT_TRUE(ParseMailerTask(Bytes(400, 0).data).has_value());
}

TEST(ModemTask, FieldsAtTheirOffsets) {
  Bytes b(819, 0xEE);
  b.U32(0, 0xFFFFFFF0u).U8(4, 1).U16(5, 38400).U8(7, 10).U8(8, 2).U8(9, 8).U8(10, 5).U8(11, 23).U8(12, 0);
  const std::pair<std::size_t, std::size_t> texts[] = {{13, 11},  {24, 11},  {35, 11},  {46, 50},  {96, 50},
                                                       {146, 50}, {196, 50}, {246, 50}, {296, 11}, {307, 11},
                                                       {318, 11}, {329, 31}, {360, 31}, {391, 16}, {407, 16},
                                                       {423, 16}, {439, 16}, {455, 16}, {471, 16}, {487, 16},
                                                       {503, 16}, {647, 51}, {700, 119}};
  for (const auto& [at, size] : texts) {
    std::string text = "T";
    text += std::to_string(at);
    b.Z(at, text, size);
  }
  b.U16(698, 3);
  ModemTaskConfig m = ParseModemTask(b.data);
  EXPECT_EQ(m.ConnectStringCount, 3);
  Text text;
  AppendModemTaskSection(text, 1, m);
  const Lines out = SplitLines(text);
  ASSERT_EQ(out.size(), 5u + 30);
  EXPECT_EQ(out[2], "\xBA    {Modem.001 Configuration}   \xBA");
  EXPECT_EQ(out[2].size(), 34u);
  EXPECT_EQ(out[5], "Flags......................: -16");
  EXPECT_EQ(out[6], "Modem Port.................: 1");
  EXPECT_EQ(out[7], "Modem Baud.................: 38400");
  EXPECT_EQ(out[8], "Modem Delay................: 10");
  EXPECT_EQ(out[9], "Answer Delay...............: 2");
  EXPECT_EQ(out[10], "Modem Answer Begin.........:  8: 5");
  EXPECT_EQ(out[11], "Modem Answer End...........: 23: 0");
  EXPECT_EQ(out[12], "Escape String..............: T13");
  EXPECT_EQ(out[15], "Initialization String 1....: T46");
  EXPECT_EQ(out[23], "Prefix.....................: T329");
  EXPECT_EQ(out[28], "OK Message.................: T439");
  EXPECT_EQ(out[32], "Voice Message..............: T503");
  EXPECT_EQ(out[33], "Modem Name.................: T647");
  EXPECT_EQ(out[34], "Dial Control File..........: T700");
}

TEST(ModemTask, MissingBytesOfAShortFileAreZero) {
  Bytes b(700, 0);
  b.U32(0, 7).Z(647, "Short", 51).U16(698, 2);
  ModemTaskConfig m = ParseModemTask(b.data);
  EXPECT_EQ(m.Flags, 7);
  EXPECT_EQ(m.ModemName.Text(), "Short");
  EXPECT_EQ(m.ConnectStringCount, 2);
  EXPECT_EQ(m.DialControlFile.Text(), "");
  ModemTaskConfig none = ParseModemTask({});
  EXPECT_EQ(none.ConnectStringCount, 0);
  EXPECT_EQ(none.EscapeString.Text(), "");
}

TEST(ConnectString, NumbersRightAlignedInThreeThreeSixAndElevenColumns) {
  struct Case {
    Bytes record;
    std::string value;
  };
  Case cases[] = {
      {Bytes(59, 0).Z(0, "CONNECT 14400", 49).U8(49, 5).U8(50, 0).U32(51, 14400).U32(55, 0),
       "  5   0  14400           0 CONNECT 14400"},
      {Bytes(59, 0), "  0   0      0           0 "},
      {Bytes(59, 0).Raw(0, std::string(49, 'C')).U8(49, 255).U8(50, 255).U32(51, 0x7FFFFFFFu).U32(55, 0x80000000u),
       "255 255 2147483647 -2147483648 " + std::string(49, 'C')},
      {Bytes(59, 0).U32(51, 0xFFFFFFFFu).U32(55, 0xFFFFFF9Cu), "  0   0     -1        -100 "},
      // A record cut short by the end of the file: the rest is zero.
      {Bytes().Z(0, "RING", 49).U8(49, 9), "  9   0      0           0 RING"},
  };
  for (const Case& c : cases) {
    const std::string line = "Modem Connect String.......: " + c.value;
    EXPECT_EQ(ConnectStringLine(ParseConnectString(c.record.data)), line);
    // Appended to a text, it follows what is there and ends with CR LF.
    Text text = "before\r\n";
    AppendConnectStringLine(text, ParseConnectString(c.record.data));
    EXPECT_EQ(text, "before\r\n" + line + "\r\n");
  }
}

}  // namespace
}  // namespace scrivane
