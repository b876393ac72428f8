#include "common/sysconfig.h"

#include <gtest/gtest.h>

#include "bytes/byte_writer.h"
#include "support/fd_sys.h"
#include "support/run_until_halt.h"
#include "support/temp_dir.h"

namespace {

using testsupport::Bytes;

// A record whose uninterpreted bytes are not zero, so nothing may lean on them.
Bytes Record() {
  Bytes b(sysconfig::kRecordSize, 0xA5);
  b.U16(82, 0x8203);
  // The prefixes are 31 bytes each: number 10 starts at 84 + 310 = 394 and ends at 425, where the
  // next text begins.
  b.Z(84, "ATDT", 31).Z(84 + 31 * 10, "ATX4DT", 31);
  b.Z(425, "|", 31);
  b.U32(456, 0xFFFFFFFE);  // -2 as a signed longint
  b.U8(1053, 23).U8(1054, 59);
  b.Z(1060, "C:\\IM\\REQDIRS.LST", 71).Z(1131, "C:\\IM\\ALIASES.LST", 71);
  b.Fill(1202, 71, 'M');  // no zero byte: 71 characters
  b.Z(1368, "C:\\BBS\\RUN.BAT", 61).Z(1368 + 61, "BBS", 26).U8(1368 + 87, 1);
  // A function key takes 88 bytes: 61 of command, 26 of title and one number. The last of the 24
  // starts at 1368 + 88 * 23 = 3392.
  b.Z(1368 + 88 * 23, "C:\\LAST.BAT", 61);
  b.Z(3492, "secret", 21);
  b.Z(8311, "C:\\IM\\MSGS\\", 1095);
  b.Z(9406, "", 71);
  b.U16(10647, 2).Z(10647 + 4, "fidonet", 28);
  // Domains are 32 bytes apart, with the name 4 bytes in, so the twentieth starts at 10647 + 32 *
  // 19 = 11255.
  b.U16(11255, 99).Z(11255 + 4, "lastnet", 28);
  b.U16(13829, 2).U16(13831, 280).U16(13833, 5555).U16(13835, 0);
  // An address is four 16-bit words: zone, net, node, point. Number 20 gets its zone and point
  // here; its net and node keep the filler.
  b.U16(13829 + 8 * 20, 21).U16(13829 + 8 * 20 + 6, 7);
  b.Z(14634, "Epson", 65);
  return b;
}

TEST(SysConfig, FieldsAtTheirOffsets) {
  Bytes b = Record();
  auto c = sysconfig::ParseSysConfig(b.data);
  ASSERT_TRUE(c.has_value());
  EXPECT_EQ(c->LogLevel, 0x8203);
  EXPECT_EQ(c->HiddenDialingPrefix[0].Text(), "ATDT");
  EXPECT_EQ(c->HiddenDialingPrefix[10].Text(), "ATX4DT");
  EXPECT_EQ(c->MailerFlags, -2);
  EXPECT_EQ(c->BeginTime.hour, 23);
  EXPECT_EQ(c->BeginTime.minute, 59);
  EXPECT_EQ(c->FileRequestDirectoryList.Text(), "C:\\IM\\REQDIRS.LST");
  EXPECT_EQ(c->FailedFileRequestMessage.Text(), std::string(71, 'M'));
  EXPECT_EQ(c->FunctionKeys[0].Command.Text(), "C:\\BBS\\RUN.BAT");
  EXPECT_EQ(c->FunctionKeys[0].Title.Text(), "BBS");
  EXPECT_EQ(c->FunctionKeys[0].Number, 1);
  EXPECT_EQ(c->FunctionKeys[23].Command.Text(), "C:\\LAST.BAT");
  EXPECT_EQ(c->ImServerPassword.Text(), "secret");
  EXPECT_EQ(c->MessageBaseDirectory.Text(), "C:\\IM\\MSGS\\");
  EXPECT_EQ(c->SystemDirectory.Text(), "");
  EXPECT_EQ(c->Domains[0].Zone, 2);
  EXPECT_EQ(c->Domains[0].Name.Text(), "fidonet");
  EXPECT_EQ(c->Domains[19].Zone, 99);
  EXPECT_EQ(c->Domains[19].Name.Text(), "lastnet");
  EXPECT_EQ(c->SystemAkas[0].net, 280);
  EXPECT_EQ(c->SystemAkas[0].node, 5555);
  EXPECT_EQ(c->SystemAkas[20].zone, 21);
  EXPECT_EQ(c->SystemAkas[20].point, 7);
  EXPECT_EQ(c->PrinterType.Text(), "Epson");
}

TEST(SysConfig, UnboundedTextsStopAtTheirBound) {
  Bytes b(sysconfig::kRecordSize, 'x');  // no zero byte anywhere
  auto c = sysconfig::ParseSysConfig(b.data);
  ASSERT_TRUE(c.has_value());
  // 8311 + 1095 is 9406, where SystemDirectory starts, so a longer text would run into the next
  // field.
  EXPECT_EQ(c->MessageBaseDirectory.Text().size(), 1095u);
  EXPECT_EQ(c->SystemDirectory.Text().size(), 71u);
  EXPECT_EQ(c->PrinterType.Text().size(), 65u);
  EXPECT_EQ(c->SerialNumber.Text().size(), 90u);
}

TEST(SysConfig, LoadReadsTheFirstRecordOfALongerFile) {
  testsupport::TempDir dir;
  Bytes b = Record();
  b.Fill(sysconfig::kRecordSize, 10, 0xEE);
  testsupport::WriteFile(dir / "FD.Sys", b);
  sysconfig::SysConfig c = sysconfig::LoadSysConfig(dir.str() + "/");
  EXPECT_EQ(c.PrinterType.Text(), "Epson");
}

TEST(SysConfig, LoadOfAShortFileIsRuntimeError100AndAMissingOneNotFound) {
  testsupport::TempDir dir;
  Bytes b = Record();
  // One missing byte is enough to make the record incomplete.
  b.data.resize(sysconfig::kRecordSize - 1);
  testsupport::WriteFile(dir / "FD.Sys", b);
  auto e = testsupport::RunUntilHalt([&] { sysconfig::LoadSysConfig(dir.str() + "/"); });
  EXPECT_EQ(e.code, 100);
  EXPECT_FALSE(sysconfig::ParseSysConfig(b.data).has_value());
  auto missing = testsupport::RunUntilHalt([&] { sysconfig::LoadSysConfig(dir.str() + "/none/"); });
  EXPECT_EQ(missing.code, 1);
}

TEST(SysConfig, TheSystemFolderIsItsTextWithABackslash) {
  testsupport::TempDir dir;
  testsupport::WriteFile(dir / "FD.Sys", testsupport::FdSys({{testsupport::kFdSysSystemDirectory, "C:\\IM\\SYSTEM"}}));
  EXPECT_EQ(sysconfig::ReadSystemFolder(dir.str() + "/", {}), "C:\\IM\\SYSTEM\\");
}

// What a program's own failure was given; it returns, as it should not.
std::string g_failedFolder;
void NoteFailure(std::string_view interMailDir) { g_failedFolder = interMailDir; }

TEST(SysConfig, AnFdSysThatCannotBeOpenedEndsTheRunAsTheProgramSays) {
  testsupport::TempDir dir;
  const std::string imDir = dir.str() + "/none/";
  g_failedFolder.clear();
  auto e = testsupport::RunUntilHalt([&] { sysconfig::ReadSystemFolder(imDir, {sysconfig::kWholeName, &NoteFailure}); });
  EXPECT_EQ(g_failedFolder, imDir);
  EXPECT_TRUE(e.halted);
  EXPECT_EQ(e.code, 1);
}

}  // namespace
