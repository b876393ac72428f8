// The sample system as written: sizes, and fields read back at their
// documented offsets with nothing but the byte layout.
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "bytes/byte_writer.h"
#include "samplesys/samplesys.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using testsupport::ReadFile;

// at() throws when a file is too short, which fails the test instead of reading past the string.
// Going through unsigned char keeps a byte such as 0x84 at 132 where char is signed.
unsigned U8(const std::string& s, std::size_t at) { return static_cast<unsigned char>(s.at(at)); }
// Low byte first; the shift binds tighter than the |. The bytes 10 01 give 0x0110.
unsigned U16(const std::string& s, std::size_t at) { return U8(s, at) | U8(s, at + 1) << 8; }
std::uint32_t U32(const std::string& s, std::size_t at) {
  return U16(s, at) | static_cast<std::uint32_t>(U16(s, at + 2)) << 16;
}
// A ZString of `size` bytes.
std::string Z(const std::string& s, std::size_t at, std::size_t size) {
  // With no terminator, find returns npos and the whole field comes back, so an unterminated field
  // shows up as a text of full width.
  std::string field = s.substr(at, size);
  return field.substr(0, field.find('\0'));
}
// A length byte and its characters.
std::string P(const std::string& s, std::size_t at) { return s.substr(at + 1, U8(s, at)); }

// The sample tree is built once and shared by all tests of the suite through the static members.
// The tests only read it, so they can run in any order; one that changed a file would affect the
// others.
class SampleSystem : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // Held by pointer so that the directory object is made when the suite starts and deleted when
    // it ends, not during static initialisation and program exit.
    dir_ = new testsupport::TempDir;
    root_ = dir_->path / "drive-c";  // not there yet: the builder makes it
    samplesys::BuildSampleSystem(root_);
  }
  static void TearDownTestSuite() { delete dir_; }
  static std::string Read(const std::string& rel) {
    // EXPECT rather than ASSERT, because a fatal assertion can only return from a function without
    // a result. ReadFile is therefore called even when the file is not there.
    EXPECT_TRUE(fs::is_regular_file(root_ / rel)) << rel;
    return ReadFile(root_ / rel);
  }
  static testsupport::TempDir* dir_;
  static fs::path root_;
};
testsupport::TempDir* SampleSystem::dir_ = nullptr;
fs::path SampleSystem::root_;

TEST_F(SampleSystem, FilesHaveTheirRecordSizes) {
  struct Case {
    const char* file;
    std::size_t record, min_records, max_records;
  };
  const Case cases[] = {
      {"IM/FD.Sys", 14699, 1, 1},           {"IM/SYSTEM/LastCall.IM", 84, 1, 1},
      {"IM/SYSTEM/LastCall.002", 84, 1, 1}, {"IM/SYSTEM/Inbound.HIS", 102, 1, 100},
      {"IM/SYSTEM/Inbound.002", 102, 1, 100}, {"IM/SYSTEM/Folder.Cfg", 122, 4, 100},
      {"IM/SYSTEM/Request.Cfg", 59, 2, 100}, {"RA/LastCall.BBS", 118, 4, 100},
      {"SBBS/Callers.BBS", 154, 2, 100},    {"WC/NodeInfo.Dat", 238, 3, 3},
      {"TG/LastOn.Dat", 74, 2, 100},        {"RA/Messages.RA", 224, 4, 100},
      {"SBBS/Boards.BBS", 70, 4, 200},      {"QBBS/MsgCfg.Dat", 148, 4, 100},
      {"GE/AreaFile.GEX", 10, 4, 1024},     {"FMAIL/FMail.AR", 768, 4, 100},
  };
  // The size must be a whole number of records, and the count must lie within the limits; where
  // both limits are equal the size is fixed, as with NodeInfo.Dat at 3 * 238 = 714 bytes.
  for (const Case& c : cases) {
    const std::size_t size = Read(c.file).size();
    EXPECT_EQ(size % c.record, 0u) << c.file;
    EXPECT_GE(size / c.record, c.min_records) << c.file;
    EXPECT_LE(size / c.record, c.max_records) << c.file;
  }
  EXPECT_GE(Read("IM/SYSTEM/Mailer.001").size(), 302u);
  EXPECT_GE(Read("IM/SYSTEM/Mailer.002").size(), 302u);
  for (const char* modem : {"IM/SYSTEM/Modem.001", "IM/SYSTEM/Modem.002"}) {
    const std::string m = Read(modem);
    // Fatal, because the count at 698 is read next. That count gives the number of 59-byte entries
    // behind the 819-byte fixed part: two entries would make 819 + 118 = 937 bytes.
    ASSERT_GE(m.size(), 819u);
    EXPECT_GT(U16(m, 698), 0u) << modem;
    EXPECT_EQ(m.size(), 819u + 59u * U16(m, 698)) << modem;
  }
  EXPECT_FALSE(fs::exists(root_ / "IM/SYSTEM/Mailer.003"));
}

TEST_F(SampleSystem, FdSysFieldsAtTheirOffsets) {
  const std::string f = Read("IM/FD.Sys");
  EXPECT_EQ(Z(f, 9406, 71), "C:\\IM\\SYSTEM\\");
  EXPECT_EQ(Z(f, 1060, 71), "C:\\IM\\SYSTEM\\REQDIRS.LST");
  EXPECT_EQ(Z(f, 1131, 71), "C:\\IM\\SYSTEM\\ALIAS.LST");
  // This field runs up to the next one at 9406, which makes it 1095 bytes wide.
  EXPECT_EQ(Z(f, 8311, 9406 - 8311), "C:\\IM\\MSGBASE\\");
  EXPECT_EQ(Z(f, 14634, 65), "Epson FX-80");
  EXPECT_FALSE(Z(f, 3492, 21).empty());  // ImServerPassword
  EXPECT_EQ(U16(f, 9974), 46u);          // Country
  // Domains entry 1 at 10647, entry 20 at 11255.
  EXPECT_EQ(U16(f, 10647), 1u);
  // Entry n starts at 10615 + 32 * n, with its number first and its name four bytes in: 10647 + 4
  // = 10651 for entry 1. An unused entry, such as number 20, has a zero number and an empty name.
  EXPECT_EQ(Z(f, 10651, 28), "fidonet");
  EXPECT_EQ(U16(f, 11255), 0u);
  EXPECT_EQ(Z(f, 11259, 28), "");
  // SystemAkas[0] is the main address 2:2421/42.0.
  EXPECT_EQ(U16(f, 13829), 2u);
  EXPECT_EQ(U16(f, 13831), 2421u);
  EXPECT_EQ(U16(f, 13833), 42u);
  EXPECT_EQ(U16(f, 13835), 0u);
  // Users[1]: a name and a password checksum, not a password.
  EXPECT_FALSE(Z(f, 10069, 37).empty());
  // The checksum is the 32-bit value directly behind the 37 bytes of the name.
  EXPECT_NE(U32(f, 10069 + 37), 0u);
  // A town in code page 437: "ä" is 0x84.
  EXPECT_NE(Z(f, 6560, 61).find('\x84'), std::string::npos);
}

TEST_F(SampleSystem, FdSysBytesNotInterpretedAreNeverZero) {
  const std::string f = Read("IM/FD.Sys");
  struct Range {
    std::size_t at, size;
  };
  // These ranges lie between the fields that are checked as text or numbers. 11287 is the end of
  // Domains, 11255 + 32, and its 166 bytes reach the text field at 11453. 9832 is 9406 + 6 * 71,
  // the slot that the text field test leaves out.
  std::vector<Range> ranges = {{0, 82},     {468, 585},   {4071, 957}, {7799, 512}, {9832, 71},
                               {9976, 88},  {10527, 120}, {11287, 166}, {14339, 295}};
  // Two bytes in each entry lie between its number and its name: 10649 and 10650 for entry 1.
  for (std::size_t n = 1; n <= 20; ++n) ranges.push_back({10615 + 32 * n + 2, 2});  // inside Domains
  for (const Range& r : ranges)
    for (std::size_t i = r.at; i < r.at + r.size; ++i) ASSERT_NE(U8(f, i), 0u) << "offset " << i;
}

// Every text field is written: it ends inside its field and holds none of
// the pattern bytes (0xA0..0xBF) that fill the record before the fields.
TEST_F(SampleSystem, FdSysEveryTextFieldIsWritten) {
  const std::string f = Read("IM/FD.Sys");
  // Element k of a field is at + k * stride. The stride is larger than the size where other data
  // lies between, as for the two fields at 1368 and 1429 that share 88-byte entries; a single
  // field has stride 0.
  struct Text {
    std::size_t at, size, count, stride;
  };
  const Text texts[] = {
      {84, 31, 11, 31},     {425, 31, 1, 0},      {1060, 71, 1, 0},     {1131, 71, 1, 0},   {1202, 71, 1, 0},
      {1286, 11, 1, 0},     {1297, 71, 1, 0},     {1368, 61, 24, 88},   {1429, 26, 24, 88}, {3492, 21, 1, 0},
      {3513, 71, 1, 0},     {3584, 71, 1, 0},     {3655, 40, 10, 41},   {5028, 61, 1, 0},   {5089, 61, 24, 61},
      {6560, 61, 20, 61},   {8311, 1095, 1, 0},   {9406, 71, 7, 71},    {9903, 71, 1, 0},   {10069, 37, 10, 45},
      {10651, 28, 20, 32},  {11453, 90, 1, 0},    {11543, 41, 1, 0},    {11588, 31, 12, 31}, {11960, 31, 12, 31},
      {12332, 60, 1, 0},    {12392, 572, 1, 0},   {12973, 856, 1, 0},   {14007, 71, 2, 71}, {14149, 31, 6, 31},
      {14634, 65, 1, 0},
  };
  for (const Text& t : texts) {
    for (std::size_t k = 0; k < t.count; ++k) {
      const std::size_t at = t.at + k * t.stride;
      if (at == 9832) continue;  // the one field of the run of seven that the mailer keeps
      const std::string field = f.substr(at, t.size);
      const std::size_t end = field.find('\0');
      // A field left unwritten holds nothing but pattern bytes and has no terminator, so it stops
      // here. The check also bounds the loop below, which would otherwise run to npos.
      ASSERT_NE(end, std::string::npos) << "offset " << at;
      // Only the text before the terminator is checked. An empty field passes, since end is 0, and
      // a code page 437 letter such as 0x84 is below the pattern's range.
      for (std::size_t i = 0; i < end; ++i) {
        const unsigned c = static_cast<unsigned char>(field[i]);
        EXPECT_FALSE(c >= 0xA0 && c <= 0xBF) << "offset " << at + i;
      }
    }
  }
}

TEST_F(SampleSystem, FolderCfgHoldsFoldersToPreserve) {
  const std::string f = Read("IM/SYSTEM/Folder.Cfg");
  std::size_t preserved = 0, converted = 0;
  // The conditional yields the counter itself, so ++ raises one of the two. Bit 0x10000000 of the
  // attributes marks a converted folder; a record without it is one to preserve.
  for (std::size_t at = 0; at + 122 <= f.size(); at += 122) {
    ((U32(f, at + 107) & 0x10000000u) != 0 ? converted : preserved)++;
    EXPECT_FALSE(Z(f, at + 65, 41).empty());
    EXPECT_EQ(U32(f, at + 111), 0xFFFFFFFFu);
    EXPECT_EQ(U32(f, at + 115), 1u);
  }
  EXPECT_GE(preserved, 2u);
  EXPECT_GE(converted, 2u);
  EXPECT_EQ(Z(f, 0, 65), "C:\\IM\\NETMAIL\\");
  // The first record, the netmail folder, has to be among the preserved ones.
  EXPECT_EQ((U32(f, 107) & 0x10000000u), 0u);
}

TEST_F(SampleSystem, TaskFiles) {
  const std::string mailer = Read("IM/SYSTEM/Mailer.001");
  EXPECT_EQ(Z(mailer, 142, 50), "Harbour Light BBS");
  EXPECT_EQ(Z(mailer, 192, 40), "Br\x84kenholm, Sweden");
  const std::string modem = Read("IM/SYSTEM/Modem.001");
  EXPECT_EQ(Z(modem, 439, 16), "OK");
  // The first entry follows the fixed part at 819: a 49-byte text, one byte at +49 and a 32-bit
  // speed at +51, which agrees with the 16800 in the text.
  EXPECT_EQ(Z(modem, 819, 49), "CONNECT 16800/ARQ/HST/V42BIS");
  EXPECT_EQ(U8(modem, 819 + 49), 6u);
  EXPECT_EQ(U32(modem, 819 + 51), 16800u);
  const std::string modem2 = Read("IM/SYSTEM/Modem.002");
  // The speed needs an unsigned reading; as a signed 16-bit number 57600 would be -7936.
  EXPECT_EQ(U16(modem2, 5), 57600u);  // ModemBaud
}

TEST_F(SampleSystem, RequestFilesAndWhatTheyServe) {
  const std::string r = Read("IM/SYSTEM/Request.Cfg");
  bool inactive = false, protects_private = false;
  // A record is a 41-byte path, a 17-byte password and a final byte that is zero when the entry is
  // inactive: 41 + 17 + 1 = 59.
  for (std::size_t at = 0; at + 59 <= r.size(); at += 59) {
    if (U8(r, at + 58) == 0) inactive = true;
    // The entry is spelled in lower case while the file below is in upper case, so matching the
    // two has to ignore case.
    if (Z(r, at, 41) == "c:\\files\\util\\private.zip" && U8(r, at + 58) != 0) {
      protects_private = true;
      EXPECT_EQ(Z(r, at + 41, 17), "sesame");
    }
  }
  EXPECT_TRUE(inactive);
  EXPECT_TRUE(protects_private);
  // UTIL stands without a closing backslash and the other two with one, so both spellings are
  // covered.
  EXPECT_EQ(Read("IM/SYSTEM/REQDIRS.LST"), "C:\\FILES\\NEW\\\r\nC:\\FILES\\UTIL\r\nC:\\FILES\\NODELIST\\\r\n");
  EXPECT_NE(Read("IM/SYSTEM/ALIAS.LST").find("FILES C:\\FILES\\FILES.TXT\r\n"), std::string::npos);
  for (const char* served : {"FILES/UTIL/PRIVATE.ZIP", "FILES/NEW/.SYSOP.ZIP", "FILES/NEW/NEWUTIL.ZIP",
                             "FILES/NODELIST/NODELIST.ZIP", "FILES/FILES.TXT", "FILES/NEWS/FIDONEWS.TXT",
                             "FILES/NEWS/SNOOZE.TXT", "FILES/NEWS/ECHOLIST.TXT"})
    EXPECT_TRUE(fs::is_regular_file(root_ / served)) << served;
  EXPECT_FALSE(fs::exists(root_ / "FILES/OLDLIST.ZIP"));  // the alias that serves nothing
}

TEST_F(SampleSystem, LastCallAndHistoryFilesAreDatedBack) {
  for (const char* file : {"IM/SYSTEM/LastCall.IM", "IM/SYSTEM/LastCall.002", "IM/SYSTEM/Inbound.HIS",
                           "IM/SYSTEM/Inbound.002"}) {
    // The time is taken from the file clock, since last_write_time returns that clock's time
    // points and only those can be subtracted.
    const auto age = fs::file_time_type::clock::now() - fs::last_write_time(root_ / file);
    EXPECT_GT(age, std::chrono::hours(24)) << file;
  }
  // The caller files are newer than the last-call files.
  EXPECT_GT(fs::last_write_time(root_ / "RA/LastCall.BBS"), fs::last_write_time(root_ / "IM/SYSTEM/LastCall.IM"));
  const std::string last = Read("IM/SYSTEM/LastCall.IM");
  // Both length bytes give the full width of 30: the name's characters are at 1 to 30 and the
  // location's at 32 to 61.
  EXPECT_EQ(U8(last, 0), 30u);
  EXPECT_EQ(U8(last, 31), 30u);
  EXPECT_NE(U16(last, 74), 0u);
  EXPECT_EQ(U32(last, 62), 0u);  // bytes 62..71 always zero
}

TEST_F(SampleSystem, CallerFiles) {
  const std::string ra = Read("RA/LastCall.BBS");
  std::set<unsigned> lines;
  for (std::size_t at = 0; at + 118 <= ra.size(); at += 118) {
    lines.insert(U8(ra, at));
    EXPECT_NE(U16(ra, at + 99), 0u);
  }
  // Equality of the sets requires both lines to occur and rules out any other number.
  EXPECT_EQ(lines, (std::set<unsigned>{1, 2}));

  const std::string sbbs = Read("SBBS/Callers.BBS");
  // The last record starts 154 bytes before the end, and its time has a length byte at 102. The
  // size is asserted before the colons at 2 and 5 are looked up.
  const std::string time = P(sbbs, sbbs.size() - 154 + 102);
  ASSERT_EQ(time.size(), 8u);
  EXPECT_EQ(time[2], ':');
  EXPECT_EQ(time[5], ':');

  const std::string make = Read("WC/MakeWild.Dat");
  EXPECT_EQ(P(make, 163), "C:\\WC\\");
  const std::string nodes = Read("WC/NodeInfo.Dat");
  // Node records are 238 bytes apart, so the name of the third has its length byte at 2 * 238 + 15
  // = 491.
  for (std::size_t node = 0; node < 3; ++node) {
    EXPECT_FALSE(P(nodes, node * 238 + 15).empty());
    EXPECT_NE(U16(nodes, node * 238 + 118), 0u);
  }
  const std::string tg = Read("TG/LastOn.Dat");
  EXPECT_NE(U16(tg, 0), 0u);
  EXPECT_EQ(P(tg, 4), "Olle Bergqvist");
}

TEST_F(SampleSystem, BbsAreaFiles) {
  // name_at is the offset of the name's length byte, type_at that of the type byte, both within
  // one record. The set lists the types the file has to contain, no more and no fewer.
  struct Source {
    const char* file;
    std::size_t record, name_at, type_at;
    std::set<unsigned> types;
  };
  const Source sources[] = {
      {"RA/Messages.RA", 224, 4, 45, {0, 1, 2}},
      {"SBBS/Boards.BBS", 70, 0, 44, {0, 1, 3}},
      {"QBBS/MsgCfg.Dat", 148, 0, 41, {0, 1, 2, 3}},
  };
  for (const Source& s : sources) {
    const std::string f = Read(s.file);
    std::set<unsigned> types;
    bool unused_slot = false;
    for (std::size_t at = 0; at + s.record <= f.size(); at += s.record) {
      // A zero length byte marks an unused slot, and its type byte is left out of the set. In the
      // second record of Messages.RA these bytes are at 224 + 4 = 228 and 224 + 45 = 269.
      if (U8(f, at + s.name_at) == 0)
        unused_slot = true;
      else
        types.insert(U8(f, at + s.type_at));
    }
    EXPECT_TRUE(unused_slot) << s.file;
    EXPECT_EQ(types, s.types) << s.file;
  }
  const std::string ra = Read("RA/Messages.RA");
  bool removed = false;
  // A removed area has bit 0x80 set but keeps its name, which tells it from an unused slot.
  for (std::size_t at = 0; at + 224 <= ra.size(); at += 224)
    if ((U8(ra, at + 47) & 0x80) != 0 && U8(ra, at + 4) != 0) removed = true;
  EXPECT_TRUE(removed);
}

TEST_F(SampleSystem, GEchoFiles) {
  const std::string setup = Read("GE/Setup.GE");
  ASSERT_GE(setup.size(), 4739u + 53u);
  EXPECT_EQ(U8(setup, 0), 2u);
  EXPECT_EQ(Z(setup, 3863, 53), "C:\\GE\\BAD\\");
  const std::string areas = Read("GE/AreaFile.GE");
  EXPECT_GE(U16(areas, 0), 6u);
  EXPECT_GE(U16(areas, 2), 128u);
  const std::string index = Read("GE/AreaFile.GEX");
  std::set<unsigned> types;
  unsigned options = 0;
  // Each ten-byte index entry holds, at +6, the offset of its record in AreaFile.GE.
  for (std::size_t at = 0; at + 10 <= index.size(); at += 10) {
    const std::uint32_t offset = U32(index, at + 6);
    // The furthest byte read from a record is at +241, so 242 bytes must be there before the next
    // two lines.
    ASSERT_LE(offset + 242u, areas.size());
    types.insert(U8(areas, offset + 241));
    options |= U16(areas, offset + 227);
  }
  EXPECT_EQ(types, (std::set<unsigned>{0, 1, 2}));
  // The options of all areas are combined, so bits 0x0400, 0x0010 and 0x0004 must each be set
  // somewhere but need not meet in one area.
  EXPECT_EQ(options & 0x0414u, 0x0414u);  // passive, removed and message-base areas all present
  // The index follows the names, not the records.
  EXPECT_NE(U32(index, 6), U16(areas, 0));
}

TEST_F(SampleSystem, FMailFiles) {
  const std::string cfg = Read("FMAIL/FMail.CFG");
  ASSERT_GE(cfg.size(), 992u + 48u);
  EXPECT_EQ(U8(cfg, 1), 0x5Eu);
  EXPECT_EQ(Z(cfg, 656, 48), "C:\\IM\\NETMAIL\\");
  const std::string ar = Read("FMAIL/FMail.AR");
  bool removed = false, spaced = false;
  // Records start at byte 0 here, without a header. The text at 129 may run to the end of the
  // record, 129 + 639 = 768. One record with bit 0x0200 and one with a space in that text are
  // enough.
  for (std::size_t at = 0; at + 768 <= ar.size(); at += 768) {
    if ((U16(ar, at + 94) & 0x0200) != 0) removed = true;
    if (Z(ar, at + 129, 639).find(' ') != std::string::npos) spaced = true;
  }
  EXPECT_TRUE(removed);
  EXPECT_TRUE(spaced);

  // FMAIL116: the same FMail.CFG, and the same areas behind FMail's file
  // header (revNumber at 32, headerSize at 36, recordSize at 48), each
  // record with its name at 4, options at 106, board at 172, AKA at 233.
  EXPECT_EQ(Read("FMAIL116/FMail.CFG"), cfg);
  const std::string ar116 = Read("FMAIL116/FMail.AR");
  ASSERT_GE(ar116.size(), 50u);
  EXPECT_EQ(ar116.substr(0, 5), "FMail");
  EXPECT_EQ(U16(ar116, 32), 0x0110u);
  EXPECT_EQ(U16(ar116, 34), 0x0402u);
  // Both sizes come from the file's own header and are then used to find the records. Four areas
  // would take 50 + 4 * 1024 = 4146 bytes.
  const std::size_t header = U16(ar116, 36), record = U16(ar116, 48);
  EXPECT_EQ(header, 50u);
  EXPECT_EQ(record, 1024u);
  ASSERT_EQ((ar116.size() - header) % record, 0u);
  ASSERT_EQ((ar116.size() - header) / record, ar.size() / 768);
  EXPECT_EQ(U16(ar116, 46), ar.size() / 768);
  for (std::size_t i = 0; i < ar.size() / 768; ++i) {
    // The same area in both files: for i = 2 the records start at 50 + 2048 = 2098 and at 2 * 768
    // = 1536.
    const std::size_t at = header + i * record, old = i * 768;
    EXPECT_EQ(ar116.substr(at, 2), "AE");
    // The field is 51 bytes here against 639 in the other file, so a name cut short to fit would
    // fail.
    EXPECT_EQ(Z(ar116, at + 4, 51), Z(ar, old + 129, 639));
    EXPECT_EQ(U16(ar116, at + 106), U16(ar, old + 94));
    EXPECT_EQ(U16(ar116, at + 172), U16(ar, old + 80));
    EXPECT_EQ(U8(ar116, at + 233), U8(ar, old + 82));
  }
}

TEST_F(SampleSystem, EnvFile) {
  // The whole file is compared. Single quotes make the shell keep the backslashes as they are. The
  // expected text holds for a root_ without a quote in its path; the next test has one.
  EXPECT_EQ(Read("sidecar.env"),
            "export DOSDRIVE_C='" + root_.string() +
                "'\n"
                "export IM='C:\\IM'\nexport RA='C:\\RA'\nexport SBBS='C:\\SBBS'\nexport QBBS='C:\\QBBS'\n"
                "export GE='C:\\GE'\nexport FMAIL='C:\\FMAIL'\nexport TG='C:\\TG'\nexport WCHOME='C:\\WC'\n");
}

// Not part of the fixture: it needs two trees of its own, built from different folder names.
TEST(SampleSystemBuild, SameBytesEveryTimeAndAQuoteInTheFolderName) {
  testsupport::TempDir dir;
  const auto first = samplesys::BuildSampleSystem(dir.path / "one");
  const auto second = samplesys::BuildSampleSystem(dir.path / "it's two/");
  // Fatal, because the loop uses the first list's length to index the second.
  ASSERT_EQ(first.size(), second.size());
  for (std::size_t i = 0; i < first.size(); ++i) {
    // Relative paths make the two lists comparable entry by entry, in the same order. The bytes of
    // sidecar.env are not compared, since it contains the folder's own path.
    const fs::path rel = fs::relative(first[i], dir.path / "one");
    EXPECT_EQ(rel, fs::relative(second[i], dir.path / "it's two"));
    if (rel != "sidecar.env") {
      EXPECT_EQ(ReadFile(first[i]), ReadFile(second[i])) << rel;
    }
  }
  const std::string env = ReadFile(dir.path / "it's two" / "sidecar.env");
  // A quote cannot stand inside single quotes, so it is written as '\'': close, an escaped quote,
  // open again. The folder was passed with a trailing slash, which does not appear in the exported
  // path.
  EXPECT_EQ(env.substr(0, env.find('\n')), "export DOSDRIVE_C='" + (dir.path / "it").string() + "'\\''s two'");
}

}  // namespace
