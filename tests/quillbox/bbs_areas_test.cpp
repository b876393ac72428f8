// RemoteAccess, SuperBBS and QuickBBS areas as folders.
#include "quillbox/bbs_areas.h"

#include <gtest/gtest.h>

#include "quillbox/conversion_fixture.h"
#include "support/fault_support.h"

namespace {

using quillboxtest::Bytes;
using quillboxtest::Convert;
using quillboxtest::Folder;
using quillboxtest::Join;

// Builds a 224-byte Messages.RA record. The filler 0x5A is not zero, so a field read from the
// wrong place shows up: the word at 0 stays 0x5A5A, and a board taken from it by mistake could not
// pass for 1, 2 or 3. The name has its length byte at 4 and up to 40 characters at 5 to 44, right
// before the type byte at 45.
Bytes RaArea(std::string_view name, std::uint8_t type, std::uint8_t kinds, std::uint8_t flag = 0, std::uint8_t aka = 0) {
  Bytes r(224, 0x5A);
  r.P(4, name).U8(45, type).U8(46, kinds).U8(47, flag).U8(143, aka);
  return r;
}
// Builds a 70-byte Boards.BBS record: a length byte at 0, then a title of which the conversion
// takes 30 characters at most. Bytes 31 to 43 keep the filler, which is the letter Z, so a title
// read too far is easy to see.
Bytes SbbsArea(std::string_view name, std::uint8_t type, std::uint8_t kinds, std::uint8_t aka = 0) {
  Bytes r(70, 0x5A);
  r.P(0, name).U8(44, type).U8(45, kinds).U8(69, aka);
  return r;
}
// Builds a 148-byte MsgCfg.Dat record. The name takes bytes 0 to 40, its length byte included, and
// the type follows at once at 41, so a name read one character too far would take in the type.
Bytes QbbsArea(std::string_view name, std::uint8_t type, std::uint8_t kinds, std::uint8_t aka = 0) {
  Bytes r(148, 0x5A);
  r.P(0, name).U8(41, type).U8(42, kinds).U8(45, aka);
  return r;
}

// Gives these tests a suite name of their own and a base for EleBbsConversion; the folders, setup
// and status come from ConversionTest.
class BbsConversion : public quillboxtest::ConversionTest {};

TEST_F(BbsConversion, AttributesForEveryTypeAndMessageKind) {
  enum Source { kRa, kSbbs, kQbbs };
  // The type gives the high bits and, for the 0x90 and 0x98 values, also 0x02; kinds adds 0x10 for
  // 0 or 1 and 0x20 for 3. RemoteAccess type 1 with kinds 3 is 0x98000000 + 0x04 + 0x02 + 0x20 =
  // 0x98000026. Type 0 with kinds 3 is the exception and gets no 0x20, while QuickBBS type 2, with
  // the same high bits, does.
  struct Case {
    Source source;
    std::uint8_t type, kinds;
    std::uint32_t attributes;
  } cases[] = {
      {kRa, 0, 0, 0x50000014},   {kRa, 0, 3, 0x50000004},   {kRa, 1, 3, 0x98000026}, {kRa, 2, 0, 0x90000016},
      {kRa, 1, 2, 0x98000006},   {kRa, 1, 1, 0x98000016},   {kRa, 2, 3, 0x90000026},
      {kRa, 3, 1, 0x10000014},   {kRa, 9, 3, 0x10000024},   // no base of their own: QuickBBS's
      {kSbbs, 0, 1, 0x50000014}, {kSbbs, 1, 0, 0x98000016}, {kSbbs, 3, 3, 0x90000026}, {kSbbs, 3, 2, 0x90000006},
      {kSbbs, 2, 2, 0x10000004}, {kSbbs, 2, 3, 0x10000024},
      {kQbbs, 0, 2, 0x50000004}, {kQbbs, 2, 3, 0x50000024}, {kQbbs, 7, 1, 0x10000014}, {kQbbs, 1, 3, 0x98000026},
      {kQbbs, 3, 0, 0x90000016}, {kQbbs, 0, 3, 0x50000004}, {kQbbs, 255, 4, 0x10000004},
  };
  // Both arrays are indexed by Source, so their order must be that of the enum.
  const char* files[] = {"RA/Messages.RA", "SBBS/Boards.BBS", "QBBS/MsgCfg.Dat"};
  const quillbox::Converter converters[] = {
      quillbox::ConvertRemoteAccess, quillbox::ConvertSuperBbs, quillbox::ConvertQuickBbs};
  for (Source s : {kRa, kSbbs, kQbbs}) {
    Bytes source, want;
    // Counts the records of this one format, not the rows of the table: with no Config.RA here,
    // the board expected is the record's position in its own file.
    std::uint16_t n = 0;
    for (const Case& c : cases) {
      if (c.source != s) continue;
      ++n;
      std::string name = "Area " + std::to_string(n);
      // Starts at 11 so that the aka never equals the board number; a conversion that mixed up the
      // two would fail.
      std::uint8_t aka = static_cast<std::uint8_t>(n + 10);
      source.Append(s == kRa ? RaArea(name, c.type, c.kinds, 0, aka)
                    : s == kSbbs ? SbbsArea(name, c.type, c.kinds, aka)
                                 : QbbsArea(name, c.type, c.kinds, aka));
      want.Append(Folder(name, n, c.attributes, aka));
    }
    Put(files[s], source);
    Convert(converters[s], setup, status);
    EXPECT_EQ(FolderCfg(), want.Str()) << files[s];
  }
  // The lines pile up over the three conversions, so their order is that of the loop above.
  EXPECT_EQ(status.lines, (std::vector<std::string>{"progress: Remote Access Areas Being Processed Now!",
                                                    "progress: SuperBBS Areas Being Processed Now!",
                                                    "progress: QuickBBS Areas Being Processed Now!"}));
}

// Bit 0x80 of the flag byte alone hides an area: 0x7F, with all the other bits set, is kept, while
// 0x80 and 0xC1 are skipped. Skipped records still use up a number, so the three folders left are
// 1, 3 and 6.
TEST_F(BbsConversion, RemoteAccessSkipsEmptyAndFlaggedAreasButCountsThem) {
  Put("IM/Folder.Cfg", quillboxtest::StartFolderCfg());
  // Has to come before the conversion: it sets aside the folders to keep, which the conversion
  // then writes after the new ones.
  quillbox::SavePreservedFolders(setup);
  Put("RA/Messages.RA", Join({RaArea("General", 0, 0, 0, 1), RaArea("", 1, 0), RaArea("Fido", 1, 3, 0x7F, 2),
                              RaArea("Hidden", 0, 0, 0x80), RaArea("Also hidden", 0, 0, 0xC1), RaArea("Last", 2, 2)}));
  Convert(quillbox::ConvertRemoteAccess, setup, status);
  EXPECT_EQ(FolderCfg(), Join({Folder("General", 1, 0x50000014, 1), Folder("Fido", 3, 0x98000026, 2),
                               Folder("Last", 6, 0x90000006), quillboxtest::PreservedA(), quillboxtest::PreservedB()})
                             .Str());
  // No half-made file may be left beside Folder.Cfg after a successful run.
  EXPECT_EQ(ImFiles(), std::vector<std::string>{"Folder.Cfg"});
}

// A length byte may claim more than the field holds. The title must then end with the field, or
// the bytes after it would get into the folder name.
TEST_F(BbsConversion, TitlesAreCutAtTheNameField) {
  std::string forty(40, 'F');
  Bytes longLength = RaArea("", 1, 2);
  longLength.U8(4, 200).Fill(5, 40, 'N');  // a length byte past the field
  Put("RA/Messages.RA", Join({RaArea(forty, 1, 2), longLength}));
  Convert(quillbox::ConvertRemoteAccess, setup, status);
  EXPECT_EQ(FolderCfg(), Join({Folder(forty, 1, 0x98000006), Folder(std::string(40, 'N'), 2, 0x98000006)}).Str());

  Bytes sbbsLong = SbbsArea("", 3, 2);
  // Length 35 with 30 letters S: a title cut at 35 would end in five filler letters Z from bytes
  // 31 to 35.
  sbbsLong.U8(0, 35).Fill(1, 30, 'S');
  Put("SBBS/Boards.BBS", Join({SbbsArea(std::string(30, 'T'), 3, 2), sbbsLong}));
  Convert(quillbox::ConvertSuperBbs, setup, status);
  // The RemoteAccess folders written just before are gone: nothing was set aside with
  // SavePreservedFolders, so the second conversion starts the file afresh.
  EXPECT_EQ(FolderCfg(),
            Join({Folder(std::string(30, 'T'), 1, 0x90000006), Folder(std::string(30, 'S'), 2, 0x90000006)}).Str());
}

// Config.RA's VersionID (the word at 0) decides the board: from 0x0210 on
// it is each record's AreaNum word at 0, else the record position.
TEST_F(BbsConversion, RemoteAccessBoardsFollowTheVersionInConfigRa) {
  // Replaces the filler word at 0 with a known area number. The numbers are neither in order nor
  // equal to the positions, so the two ways of numbering cannot give the same result.
  auto withAreaNum = [](Bytes r, std::uint16_t areaNum) { return r.U16(0, areaNum); };
  Put("RA/Messages.RA", Join({withAreaNum(RaArea("General", 0, 0, 0, 1), 17), withAreaNum(RaArea("", 1, 0), 5),
                              withAreaNum(RaArea("Fido", 1, 3, 0x7F, 2), 300),
                              withAreaNum(RaArea("Hidden", 0, 0, 0x80), 9),
                              withAreaNum(RaArea("Last", 2, 2), 0x1234)}));
  const Bytes byPosition = Join({Folder("General", 1, 0x50000014, 1), Folder("Fido", 3, 0x98000026, 2),
                                 Folder("Last", 5, 0x90000006)});
  // The nameless area 5 and the hidden area 9 are left out under this numbering too. 300 does not
  // fit in a byte and 0x1234 has two different bytes, so a board cut to eight bits or read in the
  // wrong byte order fails.
  const Bytes byAreaNum = Join({Folder("General", 17, 0x50000014, 1), Folder("Fido", 300, 0x98000026, 2),
                                Folder("Last", 0x1234, 0x90000006)});
  enum Marker { kNone, kFile, kFolder };
  struct Case {
    const char* what;
    Marker marker;
    Bytes config;
    // A reference to one of the two results above, which must therefore outlive the table.
    const Bytes& want;
    const char* name;
  } cases[] = {
      {"no Config.RA", kNone, Bytes(), byPosition, "Config.RA"},
      {"empty", kFile, Bytes(), byPosition, "Config.RA"},
      {"one byte", kFile, Bytes(1, 0x10), byPosition, "Config.RA"},
      {"1.10", kFile, Bytes(2).U16(0, 0x0110), byPosition, "Config.RA"},
      {"bytes 50 01 are 0x0150, not 0x5001", kFile, Bytes(2).U16(0, 0x0150), byPosition, "Config.RA"},
      {"2.00", kFile, Bytes(2).U16(0, 0x0200), byPosition, "Config.RA"},
      {"just before 2.10", kFile, Bytes(2).U16(0, 0x020F), byPosition, "Config.RA"},
      {"2.10, two bytes", kFile, Bytes(2).U16(0, 0x0210), byAreaNum, "Config.RA"},
      {"2.50 with its ProductID", kFile, Bytes(4096, 0x77).U16(0, 0x0250).U8(2, 0x01), byAreaNum, "Config.RA"},
      {"0x1002", kFile, Bytes(2).U16(0, 0x1002), byAreaNum, "Config.RA"},
      {"0xFFFF", kFile, Bytes(2).U16(0, 0xFFFF), byAreaNum, "Config.RA"},
      {"2.50 in capitals", kFile, Bytes(2).U16(0, 0x0250), byAreaNum, "CONFIG.RA"},
      {"a folder", kFolder, Bytes(), byPosition, "Config.RA"},
  };
  // The edge lies between 0x020F and 0x0210. 0xFFFF must count as a high version, so the
  // comparison has to be unsigned: as a signed word it would be -1. A file too short for the word,
  // or a folder of that name, falls back to positions without any failure line.
  for (const Case& c : cases) {
    // Both spellings go, because on a case-sensitive disk they are two entries and one left over
    // would decide the next case. remove_all also takes away the folder of the last case and
    // accepts a missing entry.
    std::filesystem::remove_all(dir / "RA/Config.RA");
    std::filesystem::remove_all(dir / "RA/CONFIG.RA");
    if (c.marker == kFile) Put(std::string("RA/") + c.name, c.config);
    if (c.marker == kFolder) std::filesystem::create_directories(dir / "RA/Config.RA");
    status.lines.clear();
    Convert(quillbox::ConvertRemoteAccess, setup, status);
    EXPECT_EQ(FolderCfg(), c.want.Str()) << c.what;
    EXPECT_EQ(status.lines, std::vector<std::string>{"progress: Remote Access Areas Being Processed Now!"}) << c.what;
  }
}

// Config.RA is opened for reading only, and never written.
TEST_F(BbsConversion, ConfigRaIsOnlyRead) {
  // A single record with area number 42: the board would be 1 if Config.RA were not read, so the
  // 42 expected below proves that it was.
  Put("RA/Messages.RA", RaArea("General", 0, 0).U16(0, 42));
  const Bytes config = Bytes(300, 0x61).U16(0, 0x0250);
  Put("RA/Config.RA", config);
  std::filesystem::permissions(dir / "RA/Config.RA", std::filesystem::perms(0444));
  // Taken before the conversion. Root may write in spite of the 0444 rights, so the bytes and this
  // time are compared as well.
  const auto stamp = std::filesystem::last_write_time(dir / "RA/Config.RA");
  Convert(quillbox::ConvertRemoteAccess, setup, status);
  EXPECT_EQ(FolderCfg(), Folder("General", 42, 0x50000014).Str());
  EXPECT_EQ(Get("RA/Config.RA"), config.Str());
  EXPECT_EQ(std::filesystem::last_write_time(dir / "RA/Config.RA"), stamp);
  EXPECT_EQ(std::filesystem::status(dir / "RA/Config.RA").permissions(), std::filesystem::perms(0444));
}

// EleBBS writes Messages.RA and Config.RA as RemoteAccess 2.50 does, and
// beside them MESSAGES.ELE: one 287-byte record for each Messages.RA
// record, whose attribute byte at 133 marks a Squish area with bit 0x04.
Bytes EleArea(std::uint32_t areaNum, std::uint8_t attribute) {
  // The area number takes four bytes here, against two in Messages.RA. The name is the same for
  // all records and unlike any area's, so a title taken from this file instead of Messages.RA
  // would show.
  Bytes r(287, 0x5A);
  r.U32(0, areaNum).P(4, "Group").U8(133, attribute);
  return r;
}

// Sets up an EleBBS system without its MESSAGES.ELE; each test then puts in the one it needs. The
// files are written in the constructor, so the base class must have its folders and setup ready by
// then.
class EleBbsConversion : public BbsConversion {
 public:
  // Hudson, Squish and JAM areas; "Other bits" has every EleBBS bit but
  // Squish's, "Last" Messages.RA's own bit 0x04 (file attaches).
  static Bytes RaRecord(std::string_view name, std::uint16_t areaNum, std::uint8_t flag) {
    // Type 2 and kinds 2 throughout, which gives 0x90000006 for each folder that is made; the
    // records differ in name, number and flag only.
    return RaArea(name, 2, 2, flag).U16(0, areaNum);
  }
  const Bytes messages = Join({RaRecord("Hudson", 10, 0x00), RaRecord("Squish", 11, 0x00), RaRecord("Jam", 12, 0x80),
                               RaRecord("Other bits", 13, 0x00), RaRecord("Squish Jam", 14, 0x80),
                               RaRecord("", 15, 0x00), RaRecord("Last", 16, 0x04)});
  // Seven attribute bytes, paired by position with the seven records of messages, area numbers 10
  // to 16. 0xFB is each bit but 0x04, so "Other bits" must stay. "Last" has 0x04 in Messages.RA
  // but 0x00 here and must stay too, which shows that the bit is taken from this file.
  Bytes Ele() {
    const std::uint8_t attributes[] = {0x00, 0x04, 0x00, 0xFB, 0x04, 0x04, 0x00};
    Bytes ele;
    std::uint32_t areaNum = 10;
    for (std::uint8_t a : attributes) ele.Append(EleArea(areaNum++, a));
    return ele;
  }
  // The Squish area gets no folder, as the JAM areas get none.
  Bytes WithoutSquish() {
    return Join({Folder("Hudson", 10, 0x90000006), Folder("Other bits", 13, 0x90000006),
                 Folder("Last", 16, 0x90000006), quillboxtest::PreservedA(), quillboxtest::PreservedB()});
  }
  // Without MESSAGES.ELE, or with one that does not fit, it is a Hudson area.
  Bytes AsRemoteAccess() {
    // Differs from WithoutSquish by board 11 alone: "Squish Jam" is hidden by its own flag 0x80
    // and record 15 has no name, so neither needs MESSAGES.ELE to be left out.
    return Join({Folder("Hudson", 10, 0x90000006), Folder("Squish", 11, 0x90000006),
                 Folder("Other bits", 13, 0x90000006), Folder("Last", 16, 0x90000006), quillboxtest::PreservedA(),
                 quillboxtest::PreservedB()});
  }
  EleBbsConversion() {
    // Folder.Cfg must be there before SavePreservedFolders, which picks from it the folders to
    // keep.
    Put("IM/Folder.Cfg", quillboxtest::StartFolderCfg());
    quillbox::SavePreservedFolders(setup);
    // Version 0x0250 is past 0x0210, so the boards in these tests are the area numbers 10 to 16,
    // not positions.
    Put("RA/Config.RA", Bytes(4096, 0x00).U16(0, 0x0250).U8(2, 0x03));  // EleBBS's ProductID
    Put("RA/Messages.RA", messages);
  }
  // Takes away either spelling; remove does not throw when the file is missing.
  void RemoveEle() {
    std::filesystem::remove(dir / "RA/MESSAGES.ELE");
    std::filesystem::remove(dir / "RA/messages.ele");
  }
};

// The file fits only with exactly one record for each whole record of Messages.RA: 7 x 287 = 2009
// bytes. With 1722, 2296, 2010 or 0 bytes it is passed over as a whole, with no failure line, and
// the Squish area becomes a folder.
TEST_F(EleBbsConversion, SquishAreasGetNoFolderWhenMessagesEleFitsMessagesRa) {
  const Bytes ele = Ele();
  Bytes shortEle = ele;
  shortEle.data.resize(6 * 287);
  struct Case {
    const char* what;
    const char* name;  // nullptr: no MESSAGES.ELE
    Bytes file;
    bool squish;
  } cases[] = {
      {"beside Messages.RA", "MESSAGES.ELE", ele, true},
      {"in lower case", "messages.ele", ele, true},
      {"none", nullptr, Bytes(), false},
      {"one record short", "MESSAGES.ELE", shortEle, false},
      {"one record more", "MESSAGES.ELE", Join({ele, EleArea(17, 0x04)}), false},
      {"one byte more", "MESSAGES.ELE", Join({ele, Bytes(1, 0x04)}), false},
      {"empty", "MESSAGES.ELE", Bytes(), false},
  };
  for (const Case& c : cases) {
    RemoveEle();
    if (c.name != nullptr) Put(std::string("RA/") + c.name, c.file);
    status.lines.clear();
    // The preserved folders are saved once, in the constructor, yet expected after each round: a
    // conversion must not use up what was set aside.
    Convert(quillbox::ConvertRemoteAccess, setup, status);
    EXPECT_EQ(FolderCfg(), (c.squish ? WithoutSquish() : AsRemoteAccess()).Str()) << c.what;
    EXPECT_EQ(status.lines, std::vector<std::string>{"progress: Remote Access Areas Being Processed Now!"}) << c.what;
  }
  // A partial last record of Messages.RA is no record: MESSAGES.ELE still fits.
  Put("RA/Messages.RA", Join({messages, Bytes(100, 0x01)}));
  // Takes the place of the empty file left by the last case. Messages.RA now has 7 x 224 + 100 =
  // 1668 bytes, still seven whole records.
  Put("RA/MESSAGES.ELE", ele);
  Convert(quillbox::ConvertRemoteAccess, setup, status);
  EXPECT_EQ(FolderCfg(), WithoutSquish().Str());
}

// MESSAGES.ELE is opened for reading only, and never written.
TEST_F(EleBbsConversion, MessagesEleIsOnlyRead) {
  const Bytes ele = Ele();
  Put("RA/MESSAGES.ELE", ele);
  std::filesystem::permissions(dir / "RA/MESSAGES.ELE", std::filesystem::perms(0444));
  const auto stamp = std::filesystem::last_write_time(dir / "RA/MESSAGES.ELE");
  Convert(quillbox::ConvertRemoteAccess, setup, status);
  // Board 11 is missing, so the file was really read and not passed over because of its 0444
  // rights.
  EXPECT_EQ(FolderCfg(), WithoutSquish().Str());
  EXPECT_EQ(Get("RA/MESSAGES.ELE"), ele.Str());
  EXPECT_EQ(std::filesystem::last_write_time(dir / "RA/MESSAGES.ELE"), stamp);
  EXPECT_EQ(std::filesystem::status(dir / "RA/MESSAGES.ELE").permissions(), std::filesystem::perms(0444));
}

// A MESSAGES.ELE that is there but cannot be read would turn its Squish
// areas into Hudson folders: the conversion stops instead.
TEST_F(EleBbsConversion, AMessagesEleThatCannotBeReadLeavesFolderCfgAsItWas) {
  // A folder of that name stands for a file that exists but gives no data. Config.RA treats the
  // same case as no version; here it is a failure.
  std::filesystem::create_directories(dir / "RA/MESSAGES.ELE");
  Convert(quillbox::ConvertRemoteAccess, setup, status);
  // There is no progress line, so the check comes before any area is converted.
  EXPECT_EQ(status.lines, std::vector<std::string>{"failure: Error reading C:\\RA\\MESSAGES.ELE."});
  EXPECT_EQ(FolderCfg(), quillboxtest::StartFolderCfg().Str());
  EXPECT_EQ(ImFiles(), std::vector<std::string>{"Folder.Cfg"});
}

// QuickBBS names hold up to 40 characters, as the length byte says.
TEST_F(BbsConversion, QuickBbsTitlesTakeUpToFortyCharacters) {
  const std::string letters = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmn";  // the 40 bytes of the field
  // 41 and 255 are cut to 40, while 0 makes a nameless record that is skipped but counted: the
  // title of length 1 gets board 8, not 7.
  const std::uint8_t lengths[] = {30, 31, 39, 40, 41, 255, 0, 1};
  Bytes source, want;
  std::uint16_t n = 0;
  for (std::uint8_t length : lengths) {
    ++n;
    Bytes r = QbbsArea("", 3, 2, static_cast<std::uint8_t>(n));
    // All 40 letters are in the record whatever the length, so only the length byte can end the
    // title; length 30 must drop the last ten letters though they are there.
    r.U8(0, length).Raw(1, letters);
    source.Append(r);
    if (length != 0) want.Append(Folder(letters.substr(0, std::min<std::size_t>(length, 40)), n, 0x90000006,
                                        static_cast<std::uint8_t>(n)));
  }
  Put("QBBS/MsgCfg.Dat", source);
  Convert(quillbox::ConvertQuickBbs, setup, status);
  EXPECT_EQ(FolderCfg(), want.Str());
}

// The file holds 250 boards, and records 201 to 250 must give no folder even though they are whole
// and named.
TEST_F(BbsConversion, SuperBbsReadsTheFirstTwoHundredBoards) {
  Bytes source, want;
  for (int i = 1; i <= 250; ++i) {
    source.Append(SbbsArea("Board " + std::to_string(i), 0, 2));
    if (i <= 200) want.Append(Folder("Board " + std::to_string(i), static_cast<std::uint16_t>(i), 0x50000004));
  }
  Put("SBBS/Boards.BBS", source);
  Convert(quillbox::ConvertSuperBbs, setup, status);
  EXPECT_EQ(FolderCfg(), want.Str());
}

TEST_F(BbsConversion, ARecordTheFileEndsInsideIsNoRecord) {
  Bytes source = Join({QbbsArea("One", 0, 2), QbbsArea("Two", 3, 2)});
  // Cuts the file to 396 bytes, 100 into the third record. Its name, type, kinds and aka all lie
  // within those 100 bytes, so the record looks usable and only its length rules it out.
  source.Append(QbbsArea("Cut", 1, 1)).data.resize(2 * 148 + 100);
  Put("QBBS/MsgCfg.Dat", source);
  Convert(quillbox::ConvertQuickBbs, setup, status);
  EXPECT_EQ(FolderCfg(), Join({Folder("One", 1, 0x50000004), Folder("Two", 2, 0x90000006)}).Str());
}

// A source with less than one record still counts as converted: Folder.Cfg is written anew with
// just the two preserved folders. A source that is missing leaves the whole file alone instead.
TEST_F(BbsConversion, NoWholeRecordLeavesThePreservedFoldersAlone) {
  Put("IM/Folder.Cfg", quillboxtest::StartFolderCfg());
  quillbox::SavePreservedFolders(setup);
  Put("RA/Messages.RA", Bytes(100, 0x05));
  Convert(quillbox::ConvertRemoteAccess, setup, status);
  EXPECT_EQ(FolderCfg(), Join({quillboxtest::PreservedA(), quillboxtest::PreservedB()}).Str());
}

TEST_F(BbsConversion, AMissingSourceLeavesFolderCfgAsItWas) {
  // A value of SBBS on the host could lead the conversion to another Boards.BBS and change the
  // message. The object needs a name so that it lasts to the end of the test.
  testsupport::ScopedEnv noSbbs("SBBS", nullptr);
  Put("IM/Folder.Cfg", quillboxtest::StartFolderCfg());
  quillbox::SavePreservedFolders(setup);
  Convert(quillbox::ConvertRemoteAccess, setup, status);
  Convert(quillbox::ConvertSuperBbs, setup, status);
  Convert(quillbox::ConvertQuickBbs, setup, status);
  // Three failures and no progress line: the source is opened before progress is shown.
  EXPECT_EQ(status.lines, (std::vector<std::string>{"failure: Unable to open C:\\RA\\Messages.RA!",
                                                    "failure: Unable to open Boards.BBS!",
                                                    "failure: Unable to open C:\\QBBS\\MsgCfg.Dat!"}));
  EXPECT_EQ(FolderCfg(), quillboxtest::StartFolderCfg().Str());
  EXPECT_EQ(ImFiles(), std::vector<std::string>{"Folder.Cfg"});
}

TEST_F(BbsConversion, AFolderFileThatCannotBeWrittenIsNotReplaced) {
  Put("RA/Messages.RA", RaArea("General", 0, 0));
  // A folder in the place of Folder.Cfg makes the target impossible to write; the second setup
  // tries a path whose folder does not exist. Both are found before the progress line.
  std::filesystem::create_directories(dir / "IM/Folder.Cfg");
  Convert(quillbox::ConvertRemoteAccess, setup, status);
  quillbox::FolderSetup nowhere{"C:\\NOWHERE\\Folder.Cfg", "Quillbox.Dat"};
  Convert(quillbox::ConvertRemoteAccess, nowhere, status);
  EXPECT_EQ(status.lines, (std::vector<std::string>{"failure: Unable to write C:\\IM\\Folder.Cfg!",
                                                    "failure: Unable to write C:\\NOWHERE\\Folder.Cfg!"}));
  EXPECT_TRUE(std::filesystem::is_directory(dir / "IM/Folder.Cfg"));
  EXPECT_EQ(ImFiles(), std::vector<std::string>{"Folder.Cfg"});
}

// A full disk halfway: the new file goes, Folder.Cfg stays byte for byte.
TEST_F(BbsConversion, AWriteThatFailsLeavesFolderCfgAsItWas) {
  if (!testsupport::FileSizeLimit::kWorks) GTEST_SKIP() << testsupport::FileSizeLimit::kMissing;
  Put("IM/Folder.Cfg", quillboxtest::StartFolderCfg());
  quillbox::SavePreservedFolders(setup);
  Bytes source;
  // Ten areas make ten folders of 122 bytes, 1220 in all, so the 300-byte limit is reached inside
  // the third one, after some of the new file has been written.
  for (int i = 1; i <= 10; ++i) source.Append(RaArea("Area " + std::to_string(i), 0, 0));
  Put("RA/Messages.RA", source);

  {
    // Set only after the source is in place, since Messages.RA itself has 2240 bytes, and lifted
    // at the end of the block, before the results are checked.
    testsupport::FileSizeLimit limit(300);
    Convert(quillbox::ConvertRemoteAccess, setup, status);
  }

  EXPECT_EQ(status.lines, (std::vector<std::string>{"progress: Remote Access Areas Being Processed Now!",
                                                    "failure: Error writing C:\\IM\\Folder.Cfg."}));
  EXPECT_EQ(FolderCfg(), quillboxtest::StartFolderCfg().Str());
  EXPECT_EQ(ImFiles(), std::vector<std::string>{"Folder.Cfg"});
}

// A source the disk cannot read halfway: a failure line, and Folder.Cfg
// stays byte for byte.
TEST_F(BbsConversion, ASourceReadErrorIsShownAndLeavesFolderCfgAsItWas) {
  if (!testsupport::kUnreadableFiles) GTEST_SKIP() << testsupport::kNoUnreadableFile;
  Put("IM/Folder.Cfg", quillboxtest::StartFolderCfg());
  quillbox::SavePreservedFolders(setup);
  std::filesystem::create_directories(dir / "RA");
  testsupport::MakeUnreadable(dir / "RA/Messages.RA");
  Convert(quillbox::ConvertRemoteAccess, setup, status);
  // The progress line comes first, so the file did open and the failure arose in reading it; a
  // source that cannot be opened gives "Unable to open" and no progress line.
  EXPECT_EQ(status.lines, (std::vector<std::string>{"progress: Remote Access Areas Being Processed Now!",
                                                    "failure: Error reading C:\\RA\\Messages.RA."}));
  EXPECT_EQ(FolderCfg(), quillboxtest::StartFolderCfg().Str());
  EXPECT_EQ(ImFiles(), std::vector<std::string>{"Folder.Cfg"});
}

TEST_F(BbsConversion, TheNewFolderFileKeepsTheNameAndRightsOnDisk) {
  // The setup asks for Folder.Cfg, but the disk has it in capitals. The conversion must find it
  // and replace it under that spelling, not make a second file beside it.
  Put("IM/FOLDER.CFG", quillboxtest::StartFolderCfg());
  std::filesystem::permissions(dir / "IM/FOLDER.CFG", std::filesystem::perms(0640));
  // As the host keeps them: 0640 on Linux, a file not read-only on Windows.
  const std::filesystem::perms rights = std::filesystem::status(dir / "IM/FOLDER.CFG").permissions();
  Put("RA/Messages.RA", RaArea("General", 0, 0));
  Convert(quillbox::ConvertRemoteAccess, setup, status);
  EXPECT_EQ(ImFiles(), std::vector<std::string>{"FOLDER.CFG"});
  EXPECT_EQ(Get("IM/FOLDER.CFG"), Folder("General", 1, 0x50000014).Str());
  EXPECT_EQ(std::filesystem::status(dir / "IM/FOLDER.CFG").permissions(), rights);
}

// Rights are not checked for root: this one needs an ordinary account.
TEST_F(BbsConversion, ASourceTheUserMayOnlyReadIsConverted) {
  if (testsupport::IsRoot()) GTEST_SKIP() << "root may write any file";
  Put("RA/Messages.RA", RaArea("General", 0, 0));
  // Opening the source for writing as well would fail with these rights, so a good conversion
  // shows that reading is all it asks for.
  std::filesystem::permissions(dir / "RA/Messages.RA", std::filesystem::perms(0444));
  Convert(quillbox::ConvertRemoteAccess, setup, status);
  EXPECT_EQ(status.lines, std::vector<std::string>{"progress: Remote Access Areas Being Processed Now!"});
  EXPECT_EQ(FolderCfg(), Folder("General", 1, 0x50000014).Str());
}

// A file marked read-only is not replaced, even for root.
TEST_F(BbsConversion, AFolderCfgTheUserMayOnlyReadIsNotReplaced) {
  Put("IM/Folder.Cfg", quillboxtest::StartFolderCfg());
  // On Linux a rename over this file would succeed, since that depends on the rights of the folder
  // and not of the file. The refusal therefore has to come from a look at the file's own rights,
  // made before the progress line.
  std::filesystem::permissions(dir / "IM/Folder.Cfg", std::filesystem::perms(0444));
  Put("RA/Messages.RA", RaArea("General", 0, 0));
  // Works on the read-only file too, as the folders to keep only have to be read from it.
  quillbox::SavePreservedFolders(setup);
  Convert(quillbox::ConvertRemoteAccess, setup, status);
  EXPECT_EQ(status.lines, std::vector<std::string>{"failure: Unable to write C:\\IM\\Folder.Cfg!"});
  EXPECT_EQ(FolderCfg(), quillboxtest::StartFolderCfg().Str());
}

}  // namespace
