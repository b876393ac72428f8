// FMail's areas and special folders.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "quillbox/conversion_fixture.h"

namespace {

using quillboxtest::Bytes;
using quillboxtest::Convert;
using quillboxtest::Folder;
using quillboxtest::Join;

Bytes Config(std::uint16_t duplicates, std::uint16_t recovered, std::uint16_t bad, std::size_t size = 4096) {
  Bytes c(size, 0x33);
  c.U8(0, 0x77).U8(1, 0x5E);  // the first byte is never tested
  c.U16(474, recovered).U16(476, bad).U16(478, duplicates);
  c.Z(608, "C:\\FMAIL\\SENT\\", 48).Z(656, "C:\\FMAIL\\NETMAIL\\", 48).Z(992, "C:\\FMAIL\\PERSONAL\\", 48);
  c.data.resize(size);
  return c;
}

std::string ConfigField(const Bytes& config, std::size_t at) { return config.Str().substr(at, 48); }

Bytes AreaRecord(std::string_view name, std::uint16_t board, std::uint8_t aka, std::uint16_t options) {
  Bytes r(768, 0x44);
  r.U16(80, board).U8(82, aka).U16(94, options).Z(129, name, 768 - 129);
  return r;
}

class FMailConversion : public quillboxtest::ConversionTest {
 public:
  void PutSmallFMail() {
    Put("FMAIL/FMail.CFG", Config(0, 0, 0));
    Put("FMAIL/FMail.AR", AreaRecord("ONE", 1, 0, 0x0100));
  }
};

TEST_F(FMailConversion, AreasInFileOrderThenTheSpecialFolders) {
  std::string sixty, forty;
  for (int i = 0; i < 12; ++i) sixty += "WORD ";
  for (int i = 0; i < 8; ++i) forty += "Word ";
  Bytes endless = AreaRecord("", 7, 0, 0x0010);
  endless.Fill(129, 768 - 129, 'X');  // no zero byte before the record ends
  Bytes areas = Join({AreaRecord("ECHO_TEST 2", 100, 1, 0x0000), AreaRecord("4DOS TALK", 101, 2, 0x0110),
                      AreaRecord("SKIPPED", 102, 0, 0x0200), AreaRecord("SKIPPED TOO", 103, 0, 0xFFFF),
                      AreaRecord(sixty, 104, 3, 0x0100), endless, AreaRecord("RA_UTIL.SUPPORT", 65535, 255, 0xFDFF)});
  areas.Append(Bytes(500, 0x01));  // a record the file ends inside
  Bytes config = Config(0, 12, 0);
  Put("FMAIL/FMail.CFG", config);
  Put("FMAIL/FMail.AR", areas);
  Put("IM/Folder.Cfg", quillboxtest::StartFolderCfg());
  quillbox::SavePreservedFolders(setup);

  Convert(quillbox::ConvertFMail, setup, status);

  EXPECT_EQ(FolderCfg(), Join({Folder("Echo_test 2", 100, 0xD0000006, 1), Folder("4Dos Talk", 101, 0x90000016, 2),
                               Folder(forty, 104, 0x90000006, 3), Folder("X" + std::string(39, 'x'), 7, 0xD0000016),
                               Folder("Ra_util.support", 65535, 0x90000016, 255),
                               Folder("Recovered Messages", 12, 0x90000006),
                               Folder("Sent Netmail Messages", 0, 0x80000006, 0, ConfigField(config, 608)),
                               Folder("Received Netmail Messages", 0, 0x80000006, 0, ConfigField(config, 656)),
                               Folder("Personal Messages", 0, 0x80000006, 0, ConfigField(config, 992))})
                             .Str());
  EXPECT_EQ(status.lines, std::vector<std::string>{"progress: FMail Areas Being Processed Now!"});
  EXPECT_EQ(ImFiles(), std::vector<std::string>{"Folder.Cfg"});
}

TEST_F(FMailConversion, EverySpecialFolderWithABoardAndTheNetmailFoldersOnTheBadEchoBoard) {
  Bytes config = Config(3, 4, 5, 1040);  // just long enough
  Put("FMAIL/FMail.CFG", config);
  Put("FMAIL/FMail.AR", Bytes());
  Convert(quillbox::ConvertFMail, setup, status);
  EXPECT_EQ(FolderCfg(), Join({Folder("Duplicate Messages", 3, 0x90000006), Folder("Recovered Messages", 4, 0x90000006),
                               Folder("Bad Echo Messages", 5, 0x90000006),
                               Folder("Sent Netmail Messages", 5, 0x80000006, 0, ConfigField(config, 608)),
                               Folder("Received Netmail Messages", 5, 0x80000006, 0, ConfigField(config, 656)),
                               Folder("Personal Messages", 5, 0x80000006, 0, ConfigField(config, 992))})
                             .Str());
}

TEST_F(FMailConversion, ASourceProblemLeavesFolderCfgAsItWas) {
  struct Case {
    std::string line;
    std::function<void(FMailConversion&)> spoil;
  } cases[] = {
      {"Unable to open C:\\FMAIL\\FMail.CFG",
       [](FMailConversion& t) { std::filesystem::remove(t.dir / "FMAIL/FMail.CFG"); }},
      {"System file revision mismatch.", [](FMailConversion& t) { t.Put("FMAIL/FMail.CFG", Config(0, 0, 0).U8(1, 0x5D)); }},
      {"System file revision mismatch.", [](FMailConversion& t) { t.Put("FMAIL/FMail.CFG", Bytes(2, 0x5E).U8(1, 0)); }},
      {"Error reading FMail.CFG.", [](FMailConversion& t) { t.Put("FMAIL/FMail.CFG", Bytes(1, 0x5E)); }},
      {"Error reading FMail.CFG.", [](FMailConversion& t) { t.Put("FMAIL/FMail.CFG", Config(0, 0, 0, 1039)); }},
      {"Unable to open C:\\FMAIL\\FMail.AR",
       [](FMailConversion& t) { std::filesystem::remove(t.dir / "FMAIL/FMail.AR"); }},
  };
  Put("IM/Folder.Cfg", quillboxtest::StartFolderCfg());
  for (const Case& c : cases) {
    PutSmallFMail();
    c.spoil(*this);
    status.lines.clear();
    Convert(quillbox::ConvertFMail, setup, status);
    EXPECT_EQ(status.lines, std::vector<std::string>{"failure: " + c.line}) << c.line;
    EXPECT_EQ(FolderCfg(), quillboxtest::StartFolderCfg().Str()) << c.line;
  }
  EXPECT_EQ(ImFiles(), std::vector<std::string>{"Folder.Cfg"});
}

// One area as FMail writes it, in either kind of FMail.AR.
struct FMailArea {
  std::string name;
  std::uint16_t board, address, options;
};

const FMailArea kAreas[] = {
    {"ECHO_TEST 2", 100, 1, 0x0000},
    {"4DOS TALK", 101, 0x0302, 0x0110},  // the AKA is the address's low byte
    {"SKIPPED", 102, 0, 0x0200},
    {"SKIPPED TOO", 103, 0, 0xFFFF},
    {std::string(51, 'W'), 104, 3, 0x0100},  // fills the 51-byte name field, no zero byte
    {"RA_UTIL.SUPPORT", 65535, 255, 0xFDFF},
};

// A headerless record: board at 80, AKA byte at 82, options at 94, name at 129.
Bytes HeaderlessRecord(const FMailArea& a) {
  Bytes r(768, 0x44);
  r.U16(80, a.board).U8(82, static_cast<std::uint8_t>(a.address)).U16(94, a.options).Z(129, a.name, 768 - 129);
  return r;
}

// A record of a headered file: "AE" at 0, name at 4 (51 bytes), options at
// 106, board at 172, address word at 233; the rest up to `size` filler,
// with the message kinds of every layout (297 and 809) set to read-only.
Bytes HeaderedRecord(const FMailArea& a, std::size_t size) {
  Bytes r(size, 0x44);
  r.Raw(0, "AE").Z(4, a.name, 51).U16(106, a.options).U16(108, 0x4444).U16(172, a.board).U16(233, a.address);
  r.U8(297, 3);
  if (size > 809) r.U8(809, 3);
  return r;
}

// FMail's file header: the version text from 0, revNumber at 32, dataType
// at 34, headerSize at 36, the dates at 38 and 42, totalRecords at 46,
// recordSize at 48; `headerSize` bytes in all.
Bytes FileHeader(std::uint16_t revision, std::uint16_t headerSize, std::uint16_t recordSize, std::uint16_t records,
                 std::string_view text = "FMail Area File rev. 1.1\x1A") {
  Bytes h(headerSize < 50 ? 50 : headerSize, 0x00);
  h.Z(0, text, 32).U16(32, revision).U16(34, 0x0402).U16(36, headerSize).U32(38, 0x2F000000).U32(42, 0x2F000100);
  h.U16(46, records).U16(48, recordSize);
  h.data.resize(headerSize < 50 ? 50 : headerSize);
  return h;
}

Bytes Cut(Bytes b, std::size_t size) {
  b.data.resize(size);
  return b;
}

Bytes HeaderedFile(std::uint16_t revision, std::uint16_t headerSize, std::uint16_t recordSize) {
  Bytes file = FileHeader(revision, headerSize, recordSize, static_cast<std::uint16_t>(std::size(kAreas)));
  for (const FMailArea& a : kAreas) file.Append(HeaderedRecord(a, recordSize));
  file.Append(Bytes(recordSize / 2, 0x01));  // a record the file ends inside
  return file;
}

class FMailLayouts : public FMailConversion {
 public:
  Bytes config = Config(0, 12, 0);
  FMailLayouts() { Put("FMAIL/FMail.CFG", config); }
  Bytes Specials() {
    return Join({Folder("Recovered Messages", 12, 0x90000006),
                 Folder("Sent Netmail Messages", 0, 0x80000006, 0, ConfigField(config, 608)),
                 Folder("Received Netmail Messages", 0, 0x80000006, 0, ConfigField(config, 656)),
                 Folder("Personal Messages", 0, 0x80000006, 0, ConfigField(config, 992))});
  }
  // What kAreas give, in every layout.
  Bytes Want() {
    return Join({Folder("Echo_test 2", 100, 0xD0000006, 1), Folder("4Dos Talk", 101, 0x90000016, 2),
                 Folder("W" + std::string(39, 'w'), 104, 0x90000006, 3),
                 Folder("Ra_util.support", 65535, 0x90000016, 255), Specials()});
  }
};

TEST_F(FMailLayouts, EveryLayoutGivesTheSameFolders) {
  Bytes headerless;
  for (const FMailArea& a : kAreas) headerless.Append(HeaderlessRecord(a));
  struct Case {
    const char* what;
    Bytes file;
  } cases[] = {
      {"no header", headerless},
      {"1.02 export, rev 0x0100", HeaderedFile(0x0100, 50, 830)},
      {"rev 0x010F", HeaderedFile(0x010F, 50, 830)},
      {"1.16, rev 0x0110", HeaderedFile(0x0110, 50, 1024)},
      {"rev 0x0110, 64 exports", HeaderedFile(0x0110, 50, 1152)},
      {"rev 0x0110, 256 exports", HeaderedFile(0x0110, 50, 3072)},
      {"rev 0x01FF", HeaderedFile(0x01FF, 50, 1024)},
      {"a longer header", HeaderedFile(0x0110, 80, 1152)},
  };
  for (const Case& c : cases) {
    Put("IM/Folder.Cfg", quillboxtest::StartFolderCfg());
    Put("FMAIL/FMail.AR", c.file);
    status.lines.clear();
    Convert(quillbox::ConvertFMail, setup, status);
    EXPECT_EQ(FolderCfg(), Want().Str()) << c.what;
    EXPECT_EQ(status.lines, std::vector<std::string>{"progress: FMail Areas Being Processed Now!"}) << c.what;
  }
  // A header and no record: only the special folders.
  Put("FMAIL/FMail.AR", FileHeader(0x0110, 50, 1024, 0));
  Convert(quillbox::ConvertFMail, setup, status);
  EXPECT_EQ(FolderCfg(), Specials().Str());
}

TEST_F(FMailLayouts, AHeaderThatNamesNoUsableLayoutLeavesFolderCfgAsItWas) {
  struct Case {
    const char* what;
    Bytes file;
  } cases[] = {
      {"rev 0x00FF", HeaderedFile(0x00FF, 50, 1024)},
      {"rev 0x0200", HeaderedFile(0x0200, 50, 1024)},
      {"rev 0", HeaderedFile(0x0000, 50, 768)},
      {"rev 0xFFFF", HeaderedFile(0xFFFF, 50, 1024)},
      {"header size 49", HeaderedFile(0x0110, 49, 1024)},
      {"header size 0", HeaderedFile(0x0110, 0, 1024)},
      {"rev 0x0100, 829-byte records", HeaderedFile(0x0100, 50, 829)},
      {"rev 0x0110, 1023-byte records", HeaderedFile(0x0110, 50, 1023)},
      {"record size 0", HeaderedFile(0x0110, 50, 0)},
      {"the file ends inside the header", Cut(FileHeader(0x0110, 50, 1024, 0), 49)},
      {"only the mark", Bytes().Raw(0, "FMail")},
      {"a header size past the end", Cut(FileHeader(0x0110, 200, 1024, 0), 150)},
  };
  for (const Case& c : cases) {
    Put("IM/Folder.Cfg", quillboxtest::StartFolderCfg());
    Put("FMAIL/FMail.AR", c.file);
    status.lines.clear();
    Convert(quillbox::ConvertFMail, setup, status);
    EXPECT_EQ(status.lines, std::vector<std::string>{"failure: Error reading FMail.AR."}) << c.what;
    EXPECT_EQ(FolderCfg(), quillboxtest::StartFolderCfg().Str()) << c.what;
  }
  EXPECT_EQ(ImFiles(), std::vector<std::string>{"Folder.Cfg"});
}

// Only "FMail" at the very start, in that case, marks a header.
TEST_F(FMailLayouts, StartsThatAreNoMarkAreReadWithoutAHeader) {
  for (std::string_view start : {std::string_view("FMAIL"), std::string_view("fmail"), std::string_view(" FMail")}) {
    Bytes file;
    for (const FMailArea& a : kAreas) file.Append(HeaderlessRecord(a));
    file.Raw(0, start);
    Put("FMAIL/FMail.AR", file);
    Convert(quillbox::ConvertFMail, setup, status);
    EXPECT_EQ(FolderCfg(), Want().Str()) << start;
  }
  Put("FMAIL/FMail.AR", Bytes().Raw(0, "FMai"));  // too short for the mark, and for a record
  Convert(quillbox::ConvertFMail, setup, status);
  EXPECT_EQ(FolderCfg(), Specials().Str());
}

// Records of zeros (a file extended by a crash or a copy) have no name and
// give no folder, nor does any record whose name is empty; the special
// folders follow as ever.
TEST_F(FMailLayouts, AreasWithoutANameGiveNoFolder) {
  auto withZeros = [](Bytes header, std::size_t recordSize, auto record) {
    Bytes file = header;
    const Bytes zeros(recordSize);
    file.Append(zeros);
    for (std::size_t i = 0; i < std::size(kAreas); ++i) {
      file.Append(record(kAreas[i]));
      if (i == 2) file.Append(zeros).Append(zeros);
    }
    Bytes unnamed = record(FMailArea{"", 9, 1, 0x0100});
    return file.Append(unnamed).Append(zeros).Append(zeros);
  };
  struct Case {
    const char* what;
    Bytes file;
  } cases[] = {
      {"no header", withZeros(Bytes(), 768, HeaderlessRecord)},
      {"1.02",
       withZeros(FileHeader(0x0100, 50, 830, 12), 830, [](const FMailArea& a) { return HeaderedRecord(a, 830); })},
      {"current, 64 exports",
       withZeros(FileHeader(0x0110, 50, 1152, 12), 1152, [](const FMailArea& a) { return HeaderedRecord(a, 1152); })},
  };
  for (const Case& c : cases) {
    Put("FMAIL/FMail.AR", c.file);
    status.lines.clear();
    Convert(quillbox::ConvertFMail, setup, status);
    EXPECT_EQ(FolderCfg(), Want().Str()) << c.what;
    EXPECT_EQ(status.lines, std::vector<std::string>{"progress: FMail Areas Being Processed Now!"}) << c.what;
  }
  // Nothing but zeros: only the special folders.
  Put("FMAIL/FMail.AR", Bytes(768 * 5));
  Convert(quillbox::ConvertFMail, setup, status);
  EXPECT_EQ(FolderCfg(), Specials().Str());
}

// A sparse FMail.AR, its areas around holes the file system keeps no data
// for, gives the folders of its areas, as a file of written zeros would.
// The areas lie across the edges of the holes, at offsets no block starts.
TEST_F(FMailLayouts, ASparseAreaFileGivesTheFoldersOfItsAreas) {
  struct Case {
    const char* what;
    Bytes header;
    std::size_t recordSize;
  } cases[] = {{"no header", Bytes(), 768}, {"current, 64 exports", FileHeader(0x0110, 50, 1152, 0), 1152}};
  const std::filesystem::path file = dir / "FMAIL/FMail.AR";
  for (const Case& c : cases) {
    auto append = [&](std::size_t from, std::size_t to) {
      Bytes areas;
      for (std::size_t i = from; i < to; ++i)
        areas.Append(c.recordSize == 768 ? HeaderlessRecord(kAreas[i]) : HeaderedRecord(kAreas[i], c.recordSize));
      std::ofstream out(file, std::ios::binary | std::ios::app);
      out.write(reinterpret_cast<const char*>(areas.data.data()), static_cast<std::streamsize>(areas.size()));
    };
    auto holeTo = [&](std::size_t records) {
      std::filesystem::resize_file(file, c.header.size() + records * c.recordSize);
    };
    // Areas 1 to 3, a hole, areas 4 and 5 as records 3001 and 3002, a hole
    // to 8 MiB, area 6, and a hole of 16 MiB that ends inside a record.
    Put("FMAIL/FMail.AR", c.header);
    append(0, 3);
    holeTo(3000);
    append(3, 5);
    holeTo((8 << 20) / c.recordSize);
    append(5, 6);
    std::filesystem::resize_file(file, std::filesystem::file_size(file) + (16 << 20) + c.recordSize / 2);
    status.lines.clear();
    Convert(quillbox::ConvertFMail, setup, status);
    EXPECT_EQ(FolderCfg(), Want().Str()) << c.what;
    EXPECT_EQ(status.lines, std::vector<std::string>{"progress: FMail Areas Being Processed Now!"}) << c.what;
  }
}

TEST_F(FMailConversion, UnsetVariableMeansTheCurrentDirectory) {
  testsupport::ScopedEnv noFmail("FMAIL", nullptr);
  Convert(quillbox::ConvertFMail, setup, status);
  EXPECT_EQ(status.lines, std::vector<std::string>{"failure: Unable to open FMail.CFG"});
}

}  // namespace
