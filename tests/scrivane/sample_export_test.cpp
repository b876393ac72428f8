// The whole export of a sample system, every field of FD.Sys and of the
// per-task files filled, compared byte for byte with the expected export
// kept beside this test (data/sample_export.tcf: code page 437, CR LF).
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "scrivane/export_fixture.h"

namespace {

using testsupport::Bytes;
using testsupport::ExportSystem;
using testsupport::WriteFile;

// Bytes no field covers, and bytes behind a text's zero, hold this: the
// export must never show them.
constexpr std::uint8_t kNoise = 0xEE;

// Builds an FD.Sys image in which neighbouring fields mostly touch, so an offset that is off by
// one shows up as a wrong value or as noise. The loops fill whole tables first and later lines
// overwrite single records with edge cases, so an override has to stay behind its loop.
Bytes SampleFdSys() {
  Bytes b(testsupport::kFdSysSize, kNoise);
  // Mailer: LogLevel bits 0, 1, 3, 4, 7, 9, 12 (no name) and 15.
  b.U16(82, 0x929B);
  const char* prefixes[11] = {"", "1-", "1-800-", "011-44-", "9,", "*70,", "ATX3DT", "0049-", "00", "+",
                              "ABCDEFGHIJKLMNOPQRSTUVWXYZ01234"};  // the last fills its 31 bytes
  // The eleven prefixes take 84 to 424, so the last one, which has no room for a zero, runs
  // straight into the text at 425. A reader that looked only for a zero would add the "W" to it.
  for (std::size_t k = 0; k < 11; ++k) b.Z(84 + 31 * k, prefixes[k], 31);
  b.Z(425, "W", 31);
  // Flags are exported as signed 32-bit numbers, so 0x80000001 appears as -2147483647.
  b.U32(456, 0x80000001u).U32(460, 12345678);
  b.U16(464, 0x0549);  // Audio bits 0, 3, 6 (no name), 8 and 10 (not written)
  b.U8(466, 5).U8(467, 100);
  b.U8(1053, 8).U8(1054, 5).U8(1055, 23).U8(1056, 59);
  b.U8(1057, 25).U8(1058, 3).U8(1059, 60);
  b.Z(1060, "C:\\IM\\REQDIRS.LST", 71).Z(1131, "C:\\IM\\ALIASES.LST", 71);
  // These are exactly 71 characters without a closing zero, ending where the byte at 1273 begins.
  // The reader has to stop at the field's size.
  b.Raw(1202, "C:\\IM\\TEXT\\FAILED-REQUEST-MESSAGE-SENT-TO-CALLERS-WHO-ASK-FOR-LOST1.TXT");
  b.U8(1273, 7).U8(1274, 10).U16(1275, 30).U16(1277, 65535).U16(1279, 2400);
  b.U8(1281, 0).U8(1282, 0).U8(1283, 6).U8(1284, 30).U8(1285, 127);
  b.Z(1286, "RA", 11).Z(1297, "C:\\RA\\TEXT\\BANNER.ANS", 71);
  // Each key record has 88 bytes: the command in 61, the title in 26 and one number. 24 records
  // from 1368 end at 3480, where the colours start.
  for (std::size_t n = 1; n <= 24; ++n) {
    std::size_t at = 1368 + 88 * (n - 1);
    b.Z(at, "C:\\UTIL\\KEY" + std::to_string(n) + ".BAT", 61).Z(at + 61, "Key " + std::to_string(n), 26);
    b.U8(at + 87, static_cast<std::uint8_t>(n));
  }
  b.Z(1368, "EDIT.BAT", 61).Z(1368 + 61, "Edit", 26).U8(1368 + 87, 3);
  b.Raw(1368 + 88 + 61, "Twenty-six characters long");  // cut to 25
  // The command of key 3 fills its 61 bytes, so the title "Key 3" from the loop follows it without
  // a zero between them.
  b.Raw(1368 + 88 * 2, "C:\\UTIL\\A-COMMAND-OF-SIXTY-ONE-CHARACTERS-FILLING-ITSROOM.BAT");
  // Key 24 is emptied but keeps its line in the export, with a 0 and a blank title.
  b.Z(1368 + 88 * 23, "", 61).Z(1368 + 88 * 23 + 61, "", 26).U8(1368 + 88 * 23 + 87, 0);
  const std::uint8_t mailerColours[11] = {7, 15, 0, 112, 31, 14, 9, 10, 11, 12, 255};
  for (std::size_t k = 0; k < 11; ++k) b.U8(3480 + k, mailerColours[k]);
  b.U8(3491, 5);
  b.Z(3492, "Secret", 21);
  b.Z(3513, "C:\\IM\\INEVENT.BAT", 71).Z(3584, "C:\\IM\\MAILONLY.TXT", 71);
  // Each record holds 40 bytes of text and one number. Ten of them from 3655 end at 4065, and the
  // tenth is emptied below.
  for (std::size_t n = 1; n <= 10; ++n) {
    std::size_t at = 3655 + 41 * (n - 1);
    b.Z(at, "EXTMAIL" + std::to_string(n), 40).U8(at + 40, static_cast<std::uint8_t>(100 + n));
  }
  b.Z(3655 + 41 * 9, "", 40).U8(3655 + 41 * 9 + 40, 0);
  b.U8(4065, 9).U8(4066, 0).U8(4067, 22).U8(4068, 30).U16(4069, 9999);
  b.Z(5028, "USRobotics Courier HST Dual Standard", 61);
  // Editor.
  for (std::size_t n = 1; n <= 24; ++n) b.Z(5089 + 61 * (n - 1), "Macro " + std::to_string(n) + "^M", 61);
  // The literal is split after \xE1 because a hex escape takes in every hex digit that follows,
  // and the "e" would become part of it. The "n" after \x81 is no hex digit, so no split is needed
  // there.
  b.Z(5089 + 61 * 4, "Gr\x81\xE1" "e aus M\x81nchen", 61);  // code page 437 letters stay as they are
  b.U8(6553, 72).U16(6554, 257).U32(6556, 0xFFFFFFFFu);
  for (std::size_t n = 1; n <= 20; ++n) b.Z(6560 + 61 * (n - 1), "Origin line " + std::to_string(n), 61);
  b.Raw(6560, "Sidecar Test BBS - an origin line that fills all of 61 bytes.");
  // The fifteen colours run 0, 17, 34 up to 238, so one, two and three digit values stand in the
  // same line.
  for (std::size_t k = 0; k < 15; ++k) b.U8(7780 + k, static_cast<std::uint8_t>(k * 17));
  b.U32(7795, 65536);
  b.Z(8311, "C:\\MSGBASE\\", 1095);
  // Shared.
  // The system directory, stored without its backslash.
  b.Z(testsupport::kFdSysSystemDirectory, "C:\\IM\\SYSTEM", testsupport::kFdSysTextSize);
  b.Z(9477, "C:\\IM\\NETMAIL\\", 71).Z(9548, "C:\\", 71).Z(9619, "C:\\IM\\SEMAPHOR\\", 71);
  b.Z(9690, "C:\\IM\\INBOUND\\", 71).Z(9761, "C:\\IM\\UNSECURE\\", 71).Z(9903, "C:\\NODELIST\\", 71);
  b.U16(9974, 49).U32(10064, 0x00FF00FF).U8(10068, 15);
  // A user record has 45 bytes: the name in 37, then the password checksum and the flags in four
  // each. Ten of them end at 10519, where the exit password's checksum lies.
  for (std::size_t n = 1; n <= 10; ++n) {
    std::size_t at = 10069 + 45 * (n - 1);
    b.Z(at, "User " + std::to_string(n), 37).U32(at + 37, static_cast<std::uint32_t>(n * 1000003)).U32(at + 41, static_cast<std::uint32_t>(n));
  }
  // Only the name and checksum of user 1 change, while its flags keep the 1 from the loop. The
  // checksum is exported signed, as -559038737.
  b.Z(10069, "Sysop Name", 37).U32(10069 + 37, 0xDEADBEEFu);
  b.Z(10069 + 45 * 9, "", 37).U32(10069 + 45 * 9 + 37, 0).U32(10069 + 45 * 9 + 41, 0);
  b.U32(10519, 0x12345678).U32(10523, 0xFFFFFFFEu);
  // Bytes 2 and 3 of each 32-byte domain record are left as noise on purpose, since the export
  // shows only the number and the name.
  for (std::size_t n = 1; n <= 20; ++n) {
    std::size_t at = 10647 + 32 * (n - 1);
    b.U16(at, static_cast<std::uint16_t>(n)).Z(at + 4, "domain" + std::to_string(n), 28);
  }
  b.Z(10647 + 4, "fidonet", 28).Raw(10647 + 32 + 4, "a-domain-name-of-28-letters!");
  b.U16(10647 + 32 * 19, 0).Z(10647 + 32 * 19 + 4, "", 28);
  b.Z(11453, "IM-2.29-000123", 90);
  // Six rows are given and the other fifteen are zeros by the rules of aggregate initialization,
  // so they export as 0:0/0.0. The third row reads 2:2426/1170.1.
  const std::uint16_t akas[21][4] = {{1, 2, 3, 0},     {2, 2426, 1170, 0}, {2, 2426, 1170, 1}, {21, 1, 100, 0},
                                     {39, 170, 0, 0},  {65535, 65535, 65535, 65535}};
  // These addresses belong to the shared section but are stored behind the terminal's fields: 21
  // times 8 bytes from 13829 end at 13997, where the printer's fields begin.
  for (std::size_t k = 0; k < 21; ++k)
    for (std::size_t w = 0; w < 4; ++w) b.U16(13829 + 8 * k + 2 * w, akas[k][w]);
  // Terminal.
  b.Z(11543, "ATZ|AT&F1X4&C1&D2|", 41);
  b.U16(11584, 64).U8(11586, 2).U8(11587, 5);
  // The two key lists lie back to back: twelve texts of 31 bytes from 11588 end at 11960, and
  // twelve more end at 12332.
  for (std::size_t n = 1; n <= 12; ++n) {
    b.Z(11588 + 31 * (n - 1), "Shift F" + std::to_string(n), 31);
    b.Z(11960 + 31 * (n - 1), "Ctrl F" + std::to_string(n), 31);
  }
  b.Z(12332, "C:\\DOWNLOAD\\", 60).Z(12392, "C:\\UPLOAD\\", 572);
  b.U8(12964, 30).U32(12965, 1024).U32(12969, 0x80000000u);
  b.Z(12973, "C:\\UTIL\\QEDIT.EXE", 856);
  // Printer: the control strings begin with the escape character.
  b.U8(13997, 1).U8(13998, 7).U8(13999, 1).U8(14000, 8).U8(14001, 0).U8(14002, 66).U32(14003, 3);
  b.Z(14007, "\x1B@\x1Bx1", 71).Z(14078, "\x1B@", 71);
  // "E", "F", "4" and "5" are hex digits and have to stand in a literal of their own, or they
  // would be read as part of the escape. "-" is not one, so "\x1B-1" can stay whole.
  b.Z(14149, "\x1B" "E", 31).Z(14180, "\x1B" "F", 31).Z(14211, "\x1B-1", 31).Z(14242, "\x1B-0", 31);
  b.Z(14273, "\x1B" "4", 31).Z(14304, "\x1B" "5", 31);
  b.U8(14335, 80).U8(14336, 5).U8(14337, 3).U8(14338, 2);
  b.Raw(14634, "Epson FX-80 compatible printer on LPT1, continuous form, 66 lines");  // its 65 bytes
  return b;
}

// The fields add up to 302 bytes, so `size` has to be at least that. The task number goes into
// paths, name and phone number, so a mix-up between two tasks would show.
Bytes SampleMailer(const std::string& n, std::size_t size) {
  Bytes b(size, kNoise);
  b.Z(0, "C:\\IM\\OUT" + n + "\\", 71).Z(71, "C:\\IM\\IM" + n + ".LOG", 71);
  b.Z(142, "Sidecar Test BBS, line " + n, 50).Z(192, "Kiel, Schleswig-Holstein", 40);
  b.Z(232, "Germany", 26).Z(258, "49-431-555-01" + n, 24).Z(282, "CM,XA,V32B,V42B", 20);
  return b;
}

// Returns the fixed 819-byte block of a modem file. `count` only announces how many connect
// strings follow, and the caller appends the records itself, which lets a test make the two
// disagree.
Bytes SampleModem(const std::string& n, std::uint16_t count) {
  Bytes b(819, kNoise);
  b.U32(0, 0x00010203).U8(4, 1).U16(5, 38400).U8(7, 10).U8(8, 2);
  b.U8(9, 0).U8(10, 0).U8(11, 23).U8(12, 59);
  b.Z(13, "+++", 11).Z(24, "ATH1", 11).Z(35, "ATO", 11);
  // The third string has 50 characters and no zero, and the field at 196 follows at once.
  b.Z(46, "ATZ|", 50).Z(96, "AT&F1&C1&D2X4S0=0|", 50).Raw(146, "AT-THIRD-INITIALIZATION-STRING-OF-FIFTY-CHARACTERS");
  b.Z(196, "ATZ|", 50).Z(246, "ATH1M0|", 50).Z(296, "~~+++~~ATH0", 11).Z(307, "ATDT", 11).Z(318, "ATA", 11);
  b.Z(329, "", 31).Z(360, "|", 31);
  b.Z(391, "ERROR", 16).Z(407, "BUSY", 16).Z(423, "NO CARRIER", 16).Z(439, "OK", 16).Z(455, "RING", 16);
  b.Z(471, "NO DIALTONE", 16).Z(487, "NO ANSWER", 16).Z(503, "VOICE", 16);
  b.Z(647, "USRobotics Courier V.Everything, task " + n, 51).U16(698, count);
  b.Z(700, "C:\\IM\\DIAL" + n + ".CTL", 119);
  return b;
}

// A record is 59 bytes: 49 of text, two single bytes and two 32-bit numbers. A text of 49
// characters leaves no room for a zero.
Bytes ConnectString(const std::string& text, std::uint8_t n1, std::uint8_t n2, std::uint32_t n3, std::uint32_t n4) {
  Bytes r(59, kNoise);
  return r.Z(0, text, 49).U8(49, n1).U8(50, n2).U32(51, n3).U32(55, n4);
}

std::string ExpectedExport() {
  // Binary mode keeps the CR LF pairs as they are on every platform. A file that cannot be opened
  // gives an empty string, which the test reports separately.
  std::ifstream in(SCRIVANE_EXPECTED_EXPORT, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The number of the first line where the two texts differ (1 = first).
std::size_t FirstDifferentLine(const std::string& a, const std::string& b) {
  std::size_t line = 1;
  for (std::size_t k = 0; k < a.size() && k < b.size(); ++k) {
    if (a[k] != b[k]) return line;
    if (a[k] == '\n') ++line;
  }
  // Reached when one text is the beginning of the other, and then gives the line where the shorter
  // one ends: "a\n" against "a\nb" gives 2.
  return line;
}

TEST(SampleExport, MatchesTheExpectedExport) {
  ExportSystem s;
  WriteFile(s.Im("FD.Sys"), SampleFdSys());
  WriteFile(s.Sys("Mailer.001"), SampleMailer("1", 1024));  // bytes past the first 302 are not read
  WriteFile(s.Sys("Mailer.010"), SampleMailer("10", 302));
  Bytes modem1 = SampleModem("1", 4);
  modem1.Append(ConnectString("CONNECT 14400", 5, 0, 14400, 0));
  modem1.Append(ConnectString("CONNECT 2400/ARQ", 1, 2, 2400, 0xFFFFFFFFu));
  // Extreme values for the number columns: 0x7FFFFFFF has ten digits in a column six wide, while
  // 0x80000000 becomes -2147483648 and just fills its eleven.
  modem1.Append(ConnectString("CONNECT 16800/HST/V42BIS: a text of 49 characters", 255, 255, 0x7FFFFFFF, 0x80000000u));
  modem1.Append(ConnectString("FAX", 9, 1, 0xFFFFFF9Cu, 123456789));
  WriteFile(s.Sys("Modem.001"), modem1);
  // Task 2's modem file ends inside its block: the count at 698 survives,
  // the dial control file and the two connect strings read as zeros.
  Bytes modem2 = SampleModem("2", 2);
  modem2.data.resize(700);
  WriteFile(s.Sys("Modem.002"), modem2);
  WriteFile(s.Sys("Modem.010"), SampleModem("10", 0));

  // This has to be an ASSERT, because after a failed run there is no export worth comparing.
  ASSERT_EQ(s.Run(), 0) << s.errors;
  const std::string actual = s.ExportText();
  const std::string expected = ExpectedExport();
  // EXPECT lets the test go on without the expected file, so the actual export is still written
  // out and can be examined.
  EXPECT_FALSE(expected.empty()) << "missing " << SCRIVANE_EXPECTED_EXPORT;
  if (actual != expected) {
    std::ofstream("sample_export.actual.tcf", std::ios::binary) << actual;
    ADD_FAILURE() << "the export differs from " << SCRIVANE_EXPECTED_EXPORT << " at line "
                  << FirstDifferentLine(actual, expected) << "; written to sample_export.actual.tcf";
  }
}

}  // namespace
