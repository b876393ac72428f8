// GEcho's areas and special folders.
#include <gtest/gtest.h>

#include <functional>

#include "quillbox/conversion_fixture.h"

namespace {

using quillboxtest::Bytes;
using quillboxtest::Convert;
using quillboxtest::Folder;
using quillboxtest::Join;

// Builds the three GEcho files as byte images, converts them, and compares the resulting
// Folder.Cfg byte for byte with the folder records expected. SetupGe, AreaRecord, Header and Index
// fill unread positions with marker bytes and write the known fields at fixed offsets, so a field
// read from the wrong place changes the result. An index entry holds the file position of an area
// record, the area record becomes a folder, and the special folders taken from Setup.GE follow the
// areas. Status lines pile up from one conversion to the next, so loops that compare them clear
// them before calling Convert.
struct GEchoBoards {
  std::uint8_t bad, duplicates, recovered, personal, received, sent;
};

// The last directory field ends at 4739 + 53 = 4792, the smallest size an old Setup.GE may have.
// The version bytes at 3860 and 3861 keep the filler 0x33 unless a test sets them, and then the
// converter takes the boards from the old bytes.
Bytes SetupGe(GEchoBoards b, std::size_t size = 6144) {
  Bytes s(size, 0x33);  // bytes the converter does not read
  // A 2 in byte 0 is the revision the converter accepts; a 3 there ends in "System file revision
  // mismatch."
  s.U8(0, 2).U8(10, b.bad).U8(11, b.duplicates).U8(12, b.recovered);
  s.Z(3701, "C:\\IM\\NETMAIL\\", 53).Z(3754, "C:\\IM\\SENT\\", 53).Z(3863, "C:\\GE\\BAD\\", 53);
  s.U8(4099, b.personal).U8(4115, b.received).U8(4116, b.sent).Z(4739, "C:\\GE\\PERSONAL\\", 53);
  // The cut comes after the writes, so a test can ask for 4791 bytes and lose exactly the last
  // byte of the personal directory field.
  s.data.resize(size);
  return s;
}

// A Setup.GE of version 1.minor, cut to `size` bytes.
Bytes NewSetupGe(std::uint8_t minor, std::size_t size) {
  // The image starts at 5764 bytes and is cut last, so the version bytes are in place whatever
  // length a case asks for. The failure cases use it for files that end one byte before a field
  // their version needs.
  Bytes s = SetupGe({1, 2, 3, 4, 5, 6}, 5764);
  s.U8(3860, 1).U8(3861, minor).data.resize(size);
  return s;
}

// The 53 bytes of a directory field of Setup.GE, as a folder's path.
std::string SetupField(const Bytes& setup, std::size_t at) { return setup.Str().substr(at, 53); }

// Selector and aka reach the folder unchanged. The type decides the top attribute bits: 0 gives
// 0x90000006, 1 gives 0x98000006, and 2 or 7 gives 0x10000006.
struct Area {
  std::string name, directory;
  std::uint16_t board, options;
  std::uint8_t selector, aka, type;
};

// The last field read is the type byte at 241, so 242 bytes is the shortest record that holds all
// the fields. The options word lies at 227, leaving a filler byte at 226 between it and the board.
Bytes AreaRecord(const Area& a, std::size_t size = 256) {
  Bytes r(size, 0x44);
  r.Z(0, a.name, 40).Z(112, a.directory, 51);
  r.U16(224, a.board).U16(227, a.options).U8(229, a.selector).U8(230, a.aka).U8(241, a.type);
  r.data.resize(size);
  return r;
}

Bytes Header(std::uint16_t headerSize, std::uint16_t recordSize) {
  // At least six bytes are written even when the stated header size is smaller. Header(5, 256) is
  // therefore long enough to read, and fails on the value it states rather than as a short file.
  Bytes h(headerSize < 6 ? 6 : headerSize, 0x55);
  h.U16(0, headerSize).U16(2, recordSize);
  return h;
}

// An entry is ten bytes with a 32-bit offset at byte 6. The offset counts from the start of
// AreaFile.GE, header included, so the first record after a 32-byte header is 32 and not 0.
Bytes Index(std::initializer_list<std::uint32_t> offsets) {
  Bytes index;
  for (std::uint32_t o : offsets) index.Append(Bytes(10, 0x66).U32(6, o));
  return index;
}

class GEchoConversion : public quillboxtest::ConversionTest {
 public:
  // The special folders of SetupGe(kBoards), in their order.
  static constexpr GEchoBoards kBoards{20, 0, 0, 23, 0, 22};
  // With kBoards the duplicates board is 0, so that folder is missing altogether, while the
  // recovered and received folders stay with board 0 and without bit 0x10000000. The recovered
  // folder shares the bad mail directory at 3863.
  Bytes Specials() {
    Bytes s = SetupGe(kBoards);
    return Join({Folder("Recovered Messages", 0, 0x88000006, 0, SetupField(s, 3863)),
                 Folder("Bad Echo Messages", 20, 0x98000006, 0, SetupField(s, 3863)),
                 Folder("Received Netmail Messages", 0, 0x80000006, 0, SetupField(s, 3701)),
                 Folder("Sent Netmail Messages", 22, 0x90000006, 0, SetupField(s, 3754)),
                 Folder("Personal Messages", 23, 0x90000006, 0, SetupField(s, 4739))});
  }
  // A small GEcho: one area in a 32-byte header's file.
  void PutSmallGEcho() {
    // All three files are written anew, so a call also repairs whatever an earlier case removed or
    // spoiled.
    Put("GE/Setup.GE", SetupGe(kBoards));
    Put("GE/AreaFile.GE", Join({Header(32, 256), AreaRecord(kOne)}));
    Put("GE/AreaFile.GEX", Index({32}));
  }
  // An area kept as *.MSG files (option bit 0x0400).
  static inline const Area kOne{"ONE", "C:\\GE\\MSG\\ONE\\", 5, 0x0400, 1, 0, 0};
  // The path is cut out of a built record instead of being typed in, because the bytes behind the
  // terminating zero are expected in Folder.Cfg as well.
  static std::string PathOf(const Area& a, std::size_t size = 256) { return AreaRecord(a, size).Str().substr(112, 51); }
};

TEST_F(GEchoConversion, AreasInIndexOrderThenTheSpecialFolders) {
  // PASSIVE has option bit 0x0004 and REMOVED has 0x0010; neither gives a folder, although the
  // index points to both. The last name is 45 characters long and comes out as the 40 its field
  // holds.
  const Area areas[] = {
      {"NETMAIL", "C:\\IM\\NETMAIL\\", 0, 0x0000, 0, 0, 1},
      {"INTERMAIL", "C:\\IM\\MSG\\INTERMAIL\\", 10, 0x0400, 1, 2, 0},
      {"PASSIVE", "", 11, 0x0404, 1, 0, 0},
      {"REMOVED", "", 12, 0x0010, 1, 0, 0},
      {"LOCAL_NEWS", "", 13, 0x0401, 3, 4, 2},
      {std::string(45, 'L'), "C:\\JAM\\LONG\\", 300, 0x0000, 2, 1, 7},
  };
  Bytes areaFile = Header(32, 256);
  for (const Area& a : areas) areaFile.Append(AreaRecord(a));
  auto at = [](std::uint32_t i) { return 32 + 256 * i; };
  const std::uint32_t end = static_cast<std::uint32_t>(areaFile.size());
  // The last three offsets must be passed over without a message. The file ends at 32 + 6 * 256 =
  // 1568; at(5) + 20 is 1332, from where 242 bytes would reach 1574. For 0xFFFFFFF0 a sum kept in
  // 32 bits would wrap round to 226 and look as if it fitted.
  Bytes index = Index({at(4), at(0), at(1), at(2), at(3), at(5), at(0), end, at(5) + 20, 0xFFFFFFF0});
  index.Append(Bytes(5, 0x01));  // a partial entry
  Put("GE/Setup.GE", SetupGe(kBoards));
  Put("GE/AreaFile.GE", areaFile);
  Put("GE/AreaFile.GEX", index);
  Put("IM/Folder.Cfg", quillboxtest::StartFolderCfg());
  // Whatever this call saves, the file compared below holds just the areas and the special
  // folders.
  quillbox::SavePreservedFolders(setup);

  Convert(quillbox::ConvertGEcho, setup, status);

  // Every area's path is its 51 bytes at 112 as they stand, the *.MSG areas
  // (0x0400) included; an empty directory leaves the record's other bytes.
  std::string netmailPath = PathOf(areas[0]);
  std::string longPath = PathOf(areas[5]);
  // The order is that of the index, not of the file: LOCAL_NEWS is the fifth record but the first
  // entry. NETMAIL is indexed twice and comes out twice, so duplicates are not merged.
  Bytes want = Join({Folder("LOCAL_NEWS", 13, 0x10000006, 4, PathOf(areas[4]), 3),
                     Folder("NETMAIL", 0, 0x98000006, 0, netmailPath, 0),
                     Folder("INTERMAIL", 10, 0x90000006, 2, PathOf(areas[1]), 1),
                     Folder(std::string(40, 'L'), 300, 0x10000006, 1, longPath, 2),
                     Folder("NETMAIL", 0, 0x98000006, 0, netmailPath, 0)});
  want.Append(Specials());
  EXPECT_EQ(FolderCfg(), want.Str());
  EXPECT_EQ(status.lines, std::vector<std::string>{"progress: GEcho Areas Being Processed Now!"});
  // No work file may be left beside Folder.Cfg after the conversion.
  EXPECT_EQ(ImFiles(), std::vector<std::string>{"Folder.Cfg"});
}

TEST_F(GEchoConversion, EverySpecialFolderWithABoard) {
  // Six different numbers, so two boards read from each other's offsets would show up.
  Bytes s = SetupGe({1, 2, 3, 4, 5, 6});
  Put("GE/Setup.GE", s);
  Put("GE/AreaFile.GE", Header(6, 128));
  // An index without entries is no error; the special folders are then the whole result.
  Put("GE/AreaFile.GEX", Bytes());
  Convert(quillbox::ConvertGEcho, setup, status);
  // The duplicates folder is the one special folder without a path.
  EXPECT_EQ(FolderCfg(), Join({Folder("Duplicate Messages", 2, 0x90000006),
                               Folder("Recovered Messages", 3, 0x98000006, 0, SetupField(s, 3863)),
                               Folder("Bad Echo Messages", 1, 0x98000006, 0, SetupField(s, 3863)),
                               Folder("Received Netmail Messages", 5, 0x90000006, 0, SetupField(s, 3701)),
                               Folder("Sent Netmail Messages", 6, 0x90000006, 0, SetupField(s, 3754)),
                               Folder("Personal Messages", 4, 0x90000006, 0, SetupField(s, 4739))})
                             .Str());
}

// What a Setup.GE without any special board gives: no duplicates folder;
// the recovered and bad-echo folders keep the bad mail directory but lose
// the replaced bit, as do the netmail folders.
Bytes SpecialFoldersWithoutBoards(const Bytes& s) {
  // Compared with the folders that have a board, 0x98000006 turns into 0x88000006 and 0x90000006
  // into 0x80000006, so the replaced bit is 0x10000000.
  return Join({Folder("Recovered Messages", 0, 0x88000006, 0, SetupField(s, 3863)),
               Folder("Bad Echo Messages", 0, 0x88000006, 0, SetupField(s, 3863)),
               Folder("Received Netmail Messages", 0, 0x80000006, 0, SetupField(s, 3701)),
               Folder("Sent Netmail Messages", 0, 0x80000006, 0, SetupField(s, 3754)),
               Folder("Personal Messages", 0, 0x80000006, 0, SetupField(s, 4739))});
}

TEST_F(GEchoConversion, SpecialFoldersWithoutABoard) {
  Bytes s = SetupGe({0, 0, 0, 0, 0, 0});
  Put("GE/Setup.GE", s);
  Put("GE/AreaFile.GE", Header(6, 128));
  Put("GE/AreaFile.GEX", Bytes());
  Convert(quillbox::ConvertGEcho, setup, status);
  EXPECT_EQ(FolderCfg(), SpecialFoldersWithoutBoards(s).Str());
}

// Setup.GE's version bytes (major at 3860, minor at 3861) decide where the
// special boards lie: the old bytes before 1.10, the words from 1.10 on
// (1.20 keeps no duplicates board). The recovered board is byte 12 always,
// and the directories stay where they are.
TEST_F(GEchoConversion, SpecialBoardsFollowTheVersionOfSetupGe) {
  // The boards are 16 bits wide here because the word fields hold values such as 0x0127, which a
  // byte cannot.
  struct Boards {
    std::uint16_t bad, duplicates, recovered, personal, received, sent;
  };
  const Boards oldBytes{20, 21, 22, 23, 24, 25};
  const Boards words{0x0126, 0x0127, 22, 0x0123, 0x0124, 0x0125};
  // The file still holds 0x0127 in the duplicates word at 5497, but from 1.20 on it must be
  // ignored, so no duplicates folder is expected.
  const Boards words120{0x0126, 0, 22, 0x0123, 0x0124, 0x0125};
  auto setupOf = [](std::uint8_t major, std::uint8_t minor, std::size_t size) {
    Bytes s = SetupGe({20, 21, 22, 23, 24, 25}, 5764);
    if (major != 0x33 || minor != 0x33) s.U8(3860, major).U8(3861, minor);
    // The second user's word, 0x0999, is a decoy: it must not turn up as a board in any case.
    s.U16(5471, 0x0123).U16(5473, 0x0999);  // users 1 and 2
    s.U16(5491, 0x0124).U16(5493, 0x0125).U16(5495, 0x0126).U16(5497, 0x0127);
    s.data.resize(size);
    return s;
  };
  // The cases sit on the borders. 1.9 is the last version to use the bytes, 1.19 the last with a
  // duplicates word, and 1.255 counts as later than 1.20. The words need major version 1, so 0.110
  // and 2.10 use the bytes. The shortest files end right behind the last word needed: 5497 + 2 =
  // 5499 for 1.10 and 5495 + 2 = 5497 for 1.20.
  struct Case {
    std::uint8_t major, minor;
    std::size_t size;
    Boards want;
  } cases[] = {
      {0x33, 0x33, 6144, oldBytes},  // the filler of the other tests: no version known
      {1, 0, 5605, oldBytes},        {1, 9, 5605, oldBytes},   {0, 110, 5605, oldBytes},
      {2, 10, 5764, oldBytes},       {1, 0, 4792, oldBytes},   {1, 10, 5605, words},
      {1, 19, 5605, words},          {1, 10, 5499, words},     {1, 20, 5764, words120},
      {1, 255, 5764, words120},      {1, 20, 5497, words120},
  };
  for (const Case& c : cases) {
    const Bytes s = setupOf(c.major, c.minor, c.size);
    Put("GE/Setup.GE", s);
    Put("GE/AreaFile.GE", Header(6, 128));
    Put("GE/AreaFile.GEX", Bytes());
    status.lines.clear();
    Convert(quillbox::ConvertGEcho, setup, status);
    const Boards& b = c.want;
    Bytes want;
    // A duplicates board of 0 drops the folder, whereas the other special folders are written with
    // or without a board.
    if (b.duplicates != 0) want.Append(Folder("Duplicate Messages", b.duplicates, 0x90000006));
    want.Append(Join({Folder("Recovered Messages", b.recovered, 0x98000006, 0, SetupField(s, 3863)),
                      Folder("Bad Echo Messages", b.bad, 0x98000006, 0, SetupField(s, 3863)),
                      Folder("Received Netmail Messages", b.received, 0x90000006, 0, SetupField(s, 3701)),
                      Folder("Sent Netmail Messages", b.sent, 0x90000006, 0, SetupField(s, 3754)),
                      Folder("Personal Messages", b.personal, 0x90000006, 0, SetupField(s, 4739))}));
    const std::string what = std::to_string(c.major) + "." + std::to_string(c.minor) + ", " + std::to_string(c.size);
    EXPECT_EQ(FolderCfg(), want.Str()) << what;
    EXPECT_EQ(status.lines, std::vector<std::string>{"progress: GEcho Areas Being Processed Now!"}) << what;
  }
}

// From 1.10 on, empty word fields mean no board, whatever the old bytes say.
TEST_F(GEchoConversion, EmptyBoardWordsOfANewSetupGe) {
  for (std::uint8_t minor : {std::uint8_t{10}, std::uint8_t{20}}) {
    // The recovered board is 0 here because byte 12 counts in the new versions too; the other old
    // bytes are set and must have no effect.
    Bytes s = SetupGe({20, 21, 0, 23, 24, 25}, 5605);
    // This clears from the first board word to the end of the file, 5605 - 5471 = 134 bytes.
    s.U8(3860, 1).U8(3861, minor).Fill(5471, 5605 - 5471, 0);
    Put("GE/Setup.GE", s);
    Put("GE/AreaFile.GE", Header(6, 128));
    Put("GE/AreaFile.GEX", Bytes());
    Convert(quillbox::ConvertGEcho, setup, status);
    EXPECT_EQ(FolderCfg(), SpecialFoldersWithoutBoards(s).Str())
        << int(minor);
  }
}

TEST_F(GEchoConversion, SmallestHeaderAndRecordSizeAreAccepted) {
  // Record size 128, yet 242 bytes are read from the record's start.
  Put("GE/Setup.GE", SetupGe(kBoards));
  Bytes areaFile = Header(6, 128);
  const Area small{"SMALL", "", 9, 0x0400, 0, 0, 0};
  // The record runs from 6 to 248, which is also the end of the file, so a record that just fits
  // is accepted. Its directory is empty, and the expected path is a zero followed by filler.
  areaFile.Append(AreaRecord(small, 242));
  Put("GE/AreaFile.GE", areaFile);
  Put("GE/AreaFile.GEX", Index({6}));
  Convert(quillbox::ConvertGEcho, setup, status);
  EXPECT_EQ(FolderCfg(), Join({Folder("SMALL", 9, 0x90000006, 0, PathOf(small, 242)), Specials()}).Str());
}

TEST_F(GEchoConversion, IndexEntriesAreWholeTenByteEntriesUpToTenKilobytes) {
  struct Case {
    // Before 1.10 the limit is 1024 entries of ten bytes, or 10240 bytes. Of 1100 entries the last
    // 76 are dropped, and nine bytes alone make no entry at all.
    std::size_t entries, partialBytes, folders;
  } cases[] = {{2, 5, 2}, {0, 9, 0}, {1100, 0, 1024}, {1024, 3, 1024}};
  Put("GE/Setup.GE", SetupGe(kBoards));
  Put("GE/AreaFile.GE", Join({Header(32, 256), AreaRecord(kOne)}));
  for (const Case& c : cases) {
    Bytes index;
    for (std::size_t i = 0; i < c.entries; ++i) index.Append(Index({32}));
    index.Append(Bytes(c.partialBytes, 0x01));
    Put("GE/AreaFile.GEX", index);
    Convert(quillbox::ConvertGEcho, setup, status);
    std::string cfg = FolderCfg();
    // A folder record has 122 bytes and five special folders follow the areas, so two entries give
    // (2 + 5) * 122 = 854 bytes.
    EXPECT_EQ(cfg.size(), (c.folders + 5) * 122) << c.entries;
    EXPECT_EQ(cfg.substr(c.folders * 122), Specials().Str()) << c.entries;
  }
}

// From 1.10 on AreaFile.GEX is read whole, up to 10,000 entries (GEcho
// 1.20 keeps up to 10,000 areas); before 1.10 up to 1,024. The areas follow
// in index order, here the reverse of the file's.
TEST_F(GEchoConversion, TheIndexIsReadToTenThousandEntriesFromVersionOneTen) {
  struct Case {
    std::uint8_t minor;
    // The case of 10001 areas goes one past the limit and loses its last entry; 1.0 with 1100
    // areas still stops at 1024.
    std::size_t areas, folders;
  } cases[] = {{20, 1024, 1024}, {20, 1100, 1100}, {20, 10001, 10000}, {10, 2000, 2000}, {0, 1100, 1024}};
  for (const Case& c : cases) {
    Bytes s = SetupGe({0, 0, 0, 0, 0, 0}, 5764);
    s.U8(3860, 1).U8(3861, c.minor).Fill(5387, 5764 - 5387, 0);  // no special board in any field
    Bytes areaFile = Header(6, 242), index, want;
    auto area = [](std::size_t n) {
      return Area{"AREA" + std::to_string(n), "C:\\GE\\" + std::to_string(n) + "\\", static_cast<std::uint16_t>(n),
                  0x0000, 0, 0, 0};
    };
    for (std::size_t i = 0; i < c.areas; ++i) {
      // With 1100 areas, entry 0 points to record 1099 at 6 + 242 * 1099 = 265964. Because the
      // index runs backwards, a limit drops the areas at the front of the file: at 1024 folders
      // the last one kept is AREA76.
      const std::size_t n = c.areas - 1 - i;  // the record entry i points to
      areaFile.Append(AreaRecord(area(i), 242));
      index.Append(Index({static_cast<std::uint32_t>(6 + 242 * n)}));
      if (i < c.folders)
        want.Append(Folder(area(n).name, area(n).board, 0x90000006, 0, PathOf(area(n), 242)));
    }
    want.Append(SpecialFoldersWithoutBoards(s));
    Put("GE/Setup.GE", s);
    Put("GE/AreaFile.GE", areaFile);
    Put("GE/AreaFile.GEX", index);
    status.lines.clear();
    Convert(quillbox::ConvertGEcho, setup, status);
    const std::string what = "1." + std::to_string(c.minor) + ", " + std::to_string(c.areas) + " areas";
    const std::string cfg = FolderCfg();
    // The sizes are compared separately, so a wrong number of folders fails with two readable
    // figures.
    EXPECT_EQ(cfg.size(), want.size()) << what;
    EXPECT_TRUE(cfg == want.Str()) << what;  // not printed: megabytes
    EXPECT_EQ(status.lines, std::vector<std::string>{"progress: GEcho Areas Being Processed Now!"}) << what;
  }
}

TEST_F(GEchoConversion, ASourceProblemLeavesFolderCfgAsItWas) {
  // Most short files lack a single byte of what is needed: 4791 of 4792, 5498 of 5499, 5496 of
  // 5497. The order of the checks shows as well: a one-byte Setup.GE holding 3 is a revision
  // mismatch, not a read error, and Header(0, 0) is refused for its header size before its record
  // size.
  struct Case {
    std::string line;
    std::function<void(GEchoConversion&)> spoil;
  } cases[] = {
      {"Unable to open C:\\GE\\Setup.GE", [](GEchoConversion& t) { std::filesystem::remove(t.dir / "GE/Setup.GE"); }},
      {"System file revision mismatch.", [](GEchoConversion& t) { t.Put("GE/Setup.GE", SetupGe(kBoards).U8(0, 3)); }},
      {"System file revision mismatch.", [](GEchoConversion& t) { t.Put("GE/Setup.GE", Bytes(1, 3)); }},
      {"Error reading Setup.GE.", [](GEchoConversion& t) { t.Put("GE/Setup.GE", SetupGe(kBoards, 4791)); }},
      {"Error reading Setup.GE.", [](GEchoConversion& t) { t.Put("GE/Setup.GE", Bytes()); }},
      // A 1.10 file must reach its duplicates word, a 1.20 file its bad-echo word.
      {"Error reading Setup.GE.", [](GEchoConversion& t) { t.Put("GE/Setup.GE", NewSetupGe(10, 5498)); }},
      {"Error reading Setup.GE.", [](GEchoConversion& t) { t.Put("GE/Setup.GE", NewSetupGe(19, 5498)); }},
      {"Error reading Setup.GE.", [](GEchoConversion& t) { t.Put("GE/Setup.GE", NewSetupGe(20, 5496)); }},
      {"Error reading Setup.GE.", [](GEchoConversion& t) { t.Put("GE/Setup.GE", NewSetupGe(10, 4792)); }},
      {"Unable to open C:\\GE\\AreaFile.GE",
       [](GEchoConversion& t) { std::filesystem::remove(t.dir / "GE/AreaFile.GE"); }},
      {"Error reading AreaFile.GE header.", [](GEchoConversion& t) { t.Put("GE/AreaFile.GE", Bytes(5, 0x40)); }},
      {"Incompatible AreaFile.GE header size.", [](GEchoConversion& t) { t.Put("GE/AreaFile.GE", Header(5, 256)); }},
      {"Incompatible AreaFile.GE header size.", [](GEchoConversion& t) { t.Put("GE/AreaFile.GE", Header(0, 0)); }},
      {"Incompatible AreaFile.GE record size.", [](GEchoConversion& t) { t.Put("GE/AreaFile.GE", Header(6, 127)); }},
      {"Unable to open C:\\GE\\AreaFile.GEX",
       [](GEchoConversion& t) { std::filesystem::remove(t.dir / "GE/AreaFile.GEX"); }},
  };
  // Folder.Cfg is written once for all the cases, since no failing conversion may touch it. A case
  // that did change it would make the later ones fail too.
  Put("IM/Folder.Cfg", quillboxtest::StartFolderCfg());
  for (const Case& c : cases) {
    // The good files are put back first, so a case carries its own defect and none from the case
    // before.
    PutSmallGEcho();
    c.spoil(*this);
    status.lines.clear();
    Convert(quillbox::ConvertGEcho, setup, status);
    // The failure is the whole output: the progress line must not appear before the source files
    // have passed their checks.
    EXPECT_EQ(status.lines, std::vector<std::string>{"failure: " + c.line}) << c.line;
    EXPECT_EQ(FolderCfg(), quillboxtest::StartFolderCfg().Str()) << c.line;
  }
  EXPECT_EQ(ImFiles(), std::vector<std::string>{"Folder.Cfg"});
  // And the small system itself converts.
  PutSmallGEcho();
  // This shows that the failures above came from the spoiled files and not from the small system
  // itself.
  Convert(quillbox::ConvertGEcho, setup, status);
  EXPECT_EQ(FolderCfg(), Join({Folder("ONE", 5, 0x90000006, 0, PathOf(kOne), 1), Specials()}).Str());
}

TEST_F(GEchoConversion, UnsetVariableMeansTheCurrentDirectory) {
  // With GE unset the file name in the message has no directory before it. The variable has to
  // stay unset until Convert has returned.
  testsupport::ScopedEnv noGe("GE", nullptr);
  Convert(quillbox::ConvertGEcho, setup, status);
  EXPECT_EQ(status.lines, std::vector<std::string>{"failure: Unable to open Setup.GE"});
}

}  // namespace
