// The inspector's decoding of small fixtures, whole and cut short.
#include <cstdint>
#include <string>

#include <gtest/gtest.h>

#include "bytes/byte_writer.h"
#include "inspect/inspect.h"
#include "inspect/record_text.h"

namespace {

using testsupport::Bytes;

// A temporary may be passed here, as in Span(LastCallFixture()): it lives until the end of the
// full expression, after the Show function has returned.
inspect::ByteSpan Span(const Bytes& b) { return inspect::ByteSpan(b.data.data(), b.data.size()); }

Bytes LastCallFixture() {
  Bytes b(84);
  // The literal is split because a hex escape takes in every hex digit after it, and the "be" of
  // "berg" would become part of \x94. The length byte says 30 although the name has 13 characters,
  // so the decoder has to drop the padding itself.
  b.U8(0, 30).Raw(1, "Karin Sj\x94" "berg");                // left-aligned in zero bytes
  // The ten characters start at 32 + 30 - 10 = 52 and end at 61, the last byte of the field, so
  // here the padding comes before the text.
  b.U8(31, 30).Raw(32 + 30 - 10, "Br\x84kenholm");          // right-aligned
  b.U16(72, 1).U16(74, 14400).U16(76, 55).U16(78, 0).U32(80, 740154622);
  return b;
}

TEST(InspectLastCall, DecodesTheRecord) {
  EXPECT_EQ(inspect::ShowLastCall("LastCall.IM", Span(LastCallFixture())),
            "LastCall.IM: 84 bytes, one last-call record\n"
            "  Caller name      \"Karin Sjöberg\" (length byte 30)\n"
            "  Caller location  \"Bräkenholm\" (length byte 30)\n"
            "  Line             1\n"
            "  Detail A         14400\n"
            "  Detail B         55\n"
            "  Detail C         0\n"
            "  Call time        740154622 (1993-06-15 14:30:22)\n");
}

TEST(InspectLastCall, LengthByteBeyondTheFieldIsCut) {
  Bytes b = LastCallFixture();
  // Taking the length byte at its word would read bytes 1 to 45, across the location's length byte
  // and into its characters. The output must stop at 30 and still report the 45 it found.
  b.U8(0, 45).Fill(1, 30, 'N');  // the location's length byte follows at 31
  const std::string out = inspect::ShowLastCall("LastCall.IM", Span(b));
  EXPECT_NE(out.find("  Caller name      \"" + std::string(30, 'N') + "\" (length byte 45, cut at 30)\n"),
            std::string::npos)
      << out;
}

TEST(InspectLastCall, ShortAndLongFiles) {
  struct Case {
    std::size_t size;
    const char* heading;
    std::size_t missing;  // fields shown as missing
  };
  // A field counts as missing unless all its bytes are there. One byte holds just the name's
  // length, so all seven fields are missing; 31 bytes complete the name and leave six; 83 bytes
  // lack the last byte of the call time at 80 to 83.
  const Case cases[] = {
      {0, "X: 0 bytes, no last-call record\n", 0},
      {1, "X: 1 byte, shorter than the 84-byte last-call record; fields past byte 1 are missing\n", 7},
      {31, "X: 31 bytes, shorter than the 84-byte last-call record; fields past byte 31 are missing\n", 6},
      {83, "X: 83 bytes, shorter than the 84-byte last-call record; fields past byte 83 are missing\n", 1},
      {84, "X: 84 bytes, one last-call record\n", 0},
      {90, "X: 90 bytes, the 84-byte last-call record and 6 bytes after it\n", 0},
  };
  for (const Case& c : cases) {
    Bytes b = LastCallFixture();
    // Shorter sizes cut the fixture; only the 90-byte case grows, by six bytes of 0x41.
    b.data.resize(c.size, 0x41);
    const std::string out = inspect::ShowLastCall("X", Span(b));
    EXPECT_EQ(out.substr(0, out.find('\n') + 1), c.heading);
    std::size_t missing = 0;
    for (std::size_t at = out.find("(missing)"); at != std::string::npos; at = out.find("(missing)", at + 1))
      ++missing;
    EXPECT_EQ(missing, c.missing) << c.size;
    // An empty file gives the heading alone, without a list of missing fields.
    if (c.size == 0) {
      EXPECT_EQ(out, c.heading);
    }
  }
}

Bytes HistoryRecord(std::uint16_t day, std::string_view name, std::string_view location) {
  // The text fields fill the record to its end: a length byte at 20 with 30 characters from 21,
  // and one at 51 with 50 characters from 52 to 101.
  Bytes r(102);
  r.U16(0, 1995).U16(2, 6).U16(4, day).U16(6, 19).U16(8, 2).U16(10, 44);
  r.U16(12, 1).U16(14, 14400).U16(16, 55).U16(18, 3);
  r.P(20, name).P(51, location);
  return r;
}

TEST(InspectHistory, OneLinePerRecordAndAPartialOne) {
  Bytes b = HistoryRecord(11, "Karin Sj\x94" "berg", "Br\x84kenholm");
  // The empty location also checks that the row ends right after the name, with no trailing
  // blanks.
  b.Append(HistoryRecord(12, "Lars Ekdahl", ""));
  b.Append(Bytes(20, 0x55));
  EXPECT_EQ(inspect::ShowHistory("Inbound.HIS", Span(b)),
            "Inbound.HIS: 224 bytes, 2 history records\n"
            "   #  Date        Time      Line  Detail A  Detail B  Detail C  Caller                          Location\n"
            "   1  1995-06-11  19:02:44     1     14400        55         3  Karin Sjöberg                   Bräkenholm\n"
            "   2  1995-06-12  19:02:44     1     14400        55         3  Lars Ekdahl\n"
            "  then a partial record of 20 bytes, not shown\n");
}

TEST(InspectHistory, EmptyFileAndLengthBytesPastTheFields) {
  EXPECT_EQ(inspect::ShowHistory("Inbound.002", inspect::ByteSpan()), "Inbound.002: 0 bytes, 0 history records\n");
  Bytes r = HistoryRecord(1, "", "");
  // Both length bytes exceed their fields. The name stops at the 30 characters it has, and the
  // location is shown to 38 of its 50.
  r.U8(20, 200).Fill(21, 30, 'a').U8(51, 255).Fill(52, 50, 'b');
  const std::string out = inspect::ShowHistory("H", Span(r));
  EXPECT_NE(out.find("  " + std::string(30, 'a') + "  " + std::string(38, 'b') + "\n"), std::string::npos) << out;
}

TEST(InspectHistory, ControlBytesShowAsGlyphs) {
  // Printed raw, the escape sequence would clear a terminal and 0x07 would ring its bell, so
  // neither byte may reach the output.
  const std::string out = inspect::ShowHistory("H", Span(HistoryRecord(1, "Evil\x1B[2J", "\x07")));
  EXPECT_EQ(out.find('\x1B'), std::string::npos);
  EXPECT_EQ(out.find('\x07'), std::string::npos);
  EXPECT_NE(out.find("Evil←[2J"), std::string::npos) << out;
}

Bytes FolderRecord(std::string_view path, std::string_view title, std::uint32_t attributes, std::uint8_t aka,
                   std::uint16_t board) {
  // The title ends at byte 105 and the attributes start at 107; byte 106 belongs to neither. The
  // board at 120 and 121 closes the record.
  Bytes r(122);
  r.Z(0, path, 65).Z(65, title, 41).U32(107, attributes).U32(111, 0xFFFFFFFF).U32(115, 1);
  return r.U8(119, aka).U16(120, board);
}

TEST(InspectFolders, TableOfFolders) {
  Bytes b = FolderRecord("C:\\IM\\NETMAIL\\", "Netmail", 0x80000006, 0, 0);
  // Fields filled to their last byte, with no terminator.
  b.Append(FolderRecord(std::string(65, 'P'), std::string(41, 'T'), 0x98000026, 3, 513));
  // One byte short of a record is still partial: 2 * 122 + 121 = 365. Board 513 above is 0x0201,
  // which comes out right only if both bytes are read.
  b.Append(Bytes(121, 0x41));
  EXPECT_EQ(inspect::ShowFolders("Folder.Cfg", Span(b)),
            "Folder.Cfg: 365 bytes, 2 folders\n"
            "   #  Title                                      Board  Attributes  AKA  Path\n"
            "   1  Netmail                                        0  0x80000006    0  C:\\IM\\NETMAIL\\\n"
            "   2  " + std::string(41, 'T') + "    513  0x98000026    3  " + std::string(65, 'P') + "\n"
            "  then a partial record of 121 bytes, not shown\n");
}

TEST(InspectFolders, FileShorterThanOneRecord) {
  EXPECT_EQ(inspect::ShowFolders("F", Span(Bytes(100, 0x41))),
            "F: 100 bytes, 0 folders\n  then a partial record of 100 bytes, not shown\n");
}

TEST(InspectText, CalendarOfTheCallTime) {
  struct Case {
    std::uint32_t seconds;
    const char* text;
  };
  // The values cover the start of the count, the leap day of 2000 and the year 2100. The last two
  // lie beyond a signed 32-bit number, and 4294967295 is the largest the field can hold.
  const Case cases[] = {
      {0, "1970-01-01 00:00:00"},          {315532800, "1980-01-01 00:00:00"},
      {740154622, "1993-06-15 14:30:22"},  {951782400, "2000-02-29 00:00:00"},
      {4102444800u, "2100-01-01 00:00:00"}, {4294967295u, "2106-02-07 06:28:15"},
  };
  for (const Case& c : cases) EXPECT_EQ(inspect::CalendarText(c.seconds), c.text) << c.seconds;
}

}  // namespace
