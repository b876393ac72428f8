// The BBS caller-file readers: which record, which fields.
#include <gtest/gtest.h>

#include "callmark/callmark_fixture.h"
#include "callmark/modes.h"
#include "callmark/readers.h"

namespace {

using namespace testsupport;

Bytes SbbsRecord(const std::string& name, const std::string& location, std::uint8_t line, std::uint8_t b,
                 std::uint16_t a, const std::string& numbers) {
  Bytes r(154, 0x44);
  r.P(0, name).P(72, location).U8(98, line).U8(99, b).U16(100, a).P(102, numbers);
  return r;
}

void WriteSbbs(CallmarkSystem& s, const std::vector<Bytes>& records) {
  Bytes all;
  for (const Bytes& r : records) all.Append(r);
  WriteFile(s.root / "SBBS/Callers.BBS", all);
  SetModified(s.root / "SBBS/Callers.BBS", kCallerTime);
}

TEST(Readers, SbbsTakesTheLastRecordWhateverTheNode) {
  CallmarkSystem s;
  WriteSbbs(s, {SbbsRecord("First", "A", 1, 5, 100, ""), SbbsRecord("Last", "Hamburg", 3, 6, 200, "12:34:56")});
  EXPECT_EQ(s.Run({"#5", "SBBS"}), 0);
  EXPECT_EQ(ReadFile(s.Sys("LastCall.005")), LastCallBytes("Last", "Hamburg", 3, 200, 6, 0, 740154622).Str());
  EXPECT_NE(s.out.find("InterMail/SuperBBS Last Caller"), std::string::npos);
}

TEST(Readers, SuperTakesDetailsFromTheTextAt102) {
  CallmarkSystem s;
  WriteSbbs(s, {SbbsRecord("Last", "Hamburg", 3, 6, 200, "12:34:56")});
  EXPECT_EQ(s.Run({"#1", "super"}), 0);
  EXPECT_EQ(ReadFile(s.Sys("LastCall.IM")), LastCallBytes("Last", "Hamburg", 3, 200, 1234, 56, 740154622).Str());
}

TEST(Readers, SuperNumbers) {
  struct Case {
    const char* text;
    std::uint16_t b, c;
  } cases[] = {
      {"12:34:56", 1234, 56}, {"12-34", 1234, 0}, {"", 0, 0},        {" 1: 2: 3", 102, 3},
      {"ab:34:56", 34, 56},   {"99x99x99", 9999, 99}, {"-1:00:00", 255 * 100, 0}, {"1", 100, 0},
  };
  for (const Case& c : cases) {
    std::uint16_t b = 1, cc = 1;
    callmark::SuperNumbers(c.text, b, cc);
    EXPECT_EQ(b, c.b) << c.text;
    EXPECT_EQ(cc, c.c) << c.text;
  }
}

// Each keyword names its BBS; a fax is the one mode without a file, and
// a keyword is known only in upper case.
TEST(Modes, KeywordsNameTheirBbs) {
  struct Case {
    const char* keyword;
    const char* bbsName;
    bool hasFile;
  } cases[] = {
      {"RA", "Remote Access", true}, {"SBBS", "SuperBBS", true}, {"SUPER", "SuperBBS", true},
      {"WC", "WildCat!", true},      {"TG", "Telegard", true},   {"FAX", "Incoming Fax", false},
  };
  for (const Case& c : cases) {
    const callmark::Mode* mode = callmark::ModeFor(c.keyword);
    ASSERT_NE(mode, nullptr) << c.keyword;
    EXPECT_EQ(mode->bbsName, c.bbsName) << c.keyword;
    EXPECT_EQ(mode->find != nullptr, c.hasFile) << c.keyword;
    EXPECT_EQ(mode->recordSize != nullptr, c.hasFile) << c.keyword;
  }
  for (const char* unknown : {"ra", "", "QBBS", "FAXES"}) EXPECT_EQ(callmark::ModeFor(unknown), nullptr) << unknown;
}

// The sizes a caller file has once its BBS is done with it: whole records
// of the mode's layout, and for Telegard of the layout its size names.
TEST(Readers, WholeCallerFileSizes) {
  struct Case {
    const char* mode;
    std::uint64_t bytes;
    bool whole;
  } cases[] = {
      {"RA", 0, false},    {"RA", 117, false},  {"RA", 118, true},     {"RA", 200, false},  {"RA", 236, true},
      {"SBBS", 154, true}, {"SBBS", 118, false}, {"SUPER", 308, true}, {"SUPER", 309, false},
      {"WC", 238, true},   {"WC", 476, true},   {"WC", 300, false},    {"WC", 0, false},
      {"TG", 74, true},    {"TG", 740, true},   {"TG", 720, true},     {"TG", 820, true},
      {"TG", 72, false},   {"TG", 144, false},  {"TG", 0, false},      {"TG", 73, false},
  };
  for (const Case& c : cases) EXPECT_EQ(callmark::WholeCallerFile(c.mode, c.bytes), c.whole) << c.mode << " " << c.bytes;
}

// The BBS may be writing its next caller while Callmark runs: the bytes of a
// record not yet whole at the end of the file are not a record.
TEST(Readers, RecordBeingWrittenAtTheEndIsLeftOut) {
  struct Case {
    const char* mode;
    const char* file;
    Bytes records;
    std::size_t partial;
    const char* name;
  } cases[] = {
      {"RA", "RA/LastCall.BBS",
       Bytes(118, 0).U8(0, 1).P(1, "Ann").U16(99, 10).Append(Bytes(118, 0).U8(0, 1).P(1, "Bea").U16(99, 11)), 50,
       "Bea"},
      {"RA", "RA/LastCall.BBS", Bytes(118, 0).U8(0, 1).P(1, "Ann").U16(99, 10), 117, "Ann"},
      {"SBBS", "SBBS/Callers.BBS",
       SbbsRecord("First", "A", 1, 5, 100, "").Append(SbbsRecord("Last", "B", 1, 6, 200, "")), 153, "Last"},
      {"SUPER", "SBBS/Callers.BBS", SbbsRecord("Only", "A", 1, 5, 100, "12:34:56"), 1, "Only"},
  };
  for (Case& c : cases) {
    CallmarkSystem s;
    Bytes file = c.records;
    file.Append(Bytes(c.partial, 1));  // the next record, begun: line 1 in its first byte
    WriteFile(s.root / c.file, file);
    SetModified(s.root / c.file, kCallerTime);
    EXPECT_EQ(s.Run({"#1", c.mode}), 0) << c.mode << " " << c.partial << s.errors;
    std::string name = c.name;
    EXPECT_EQ(ReadFile(s.Sys("LastCall.IM")).substr(0, 1 + name.size()), "\x1e" + name) << c.mode << " " << c.partial;
  }
}

// RA: the node's last record is the one taken, wherever it lies in a long
// file: positions around every 128 KiB of records counted from the end,
// with an earlier record of the node before it and a record of the node
// begun after the last whole one.
TEST(Readers, RemoteAccessTakesTheNodesLastRecordAnywhereInALongFile) {
  constexpr std::size_t kRecords = 3000;
  constexpr std::size_t kPerRead = 128 * 1024 / 118;  // 1110
  std::vector<std::size_t> positions{0, 1, kRecords - 1, kRecords - 2};
  for (std::size_t back = kPerRead; back < kRecords; back += kPerRead)
    for (std::size_t p : {kRecords - back - 1, kRecords - back, kRecords - back + 1}) positions.push_back(p);
  for (std::size_t at : positions) {
    CallmarkSystem s;
    Bytes file;
    for (std::size_t i = 0; i < kRecords; ++i) {
      Bytes r(118, 0);
      if (i == at)
        r.U8(0, 1).P(1, "Mia Last").P(73, "Turku").U16(99, 70).U16(101, 7);
      else if (i + 1 == at)
        r.U8(0, 1).P(1, "Early").P(73, "Oulu").U16(99, 60).U16(101, 6);
      else
        r.U8(0, 2).P(1, "Other").P(73, "Espoo").U16(99, 20).U16(101, 2);
      file.Append(r);
    }
    file.Append(Bytes(60, 1));  // the next caller of node 1, not yet whole
    WriteFile(s.root / "RA/LastCall.BBS", file);
    SetModified(s.root / "RA/LastCall.BBS", kCallerTime);
    EXPECT_EQ(s.Run({"#1", "RA"}), 0) << at << s.errors;
    EXPECT_EQ(ReadFile(s.Sys("LastCall.IM")), LastCallBytes("Mia Last", "Turku", 1, 70, 7, 0, 740154622).Str()) << at;
  }
}

// A file that holds no whole record is a read past its end (error 100),
// and the last-call file stays as it was.
TEST(Readers, ACallerFileWithoutAWholeRecordIsAReadPastItsEnd) {
  struct Case {
    const char* mode;
    const char* file;
    std::size_t recordSize;
  } cases[] = {{"RA", "RA/LastCall.BBS", 118},
               {"SBBS", "SBBS/Callers.BBS", 154},
               {"SUPER", "SBBS/Callers.BBS", 154},
               {"TG", "TG/LastOn.Dat", 74}};
  for (const Case& c : cases) {
    for (std::size_t size : {std::size_t{0}, std::size_t{1}, c.recordSize - 1}) {
      CallmarkSystem s;
      WriteFile(s.root / c.file, Bytes(size, 1));
      EXPECT_EQ(s.Run({"#1", c.mode}), 100) << c.mode << " " << size;
      EXPECT_NE(s.errors.find("Runtime error 100"), std::string::npos) << c.mode << " " << size;
      EXPECT_EQ(ReadFile(s.Sys("LastCall.IM")), std::string(84, '\xEE')) << c.mode << " " << size;
    }
  }
}

// RA without a record of the node, in a file of several reads, writes
// nothing.
TEST(Readers, RemoteAccessWithoutARecordOfTheNodeWritesNothing) {
  for (const char* node : {"#1", "#5"}) {
    CallmarkSystem s;
    Bytes file;
    for (int i = 0; i < 2500; ++i) file.Append(Bytes(118, 0).U8(0, 2).P(1, "Other").U16(99, 20));
    WriteFile(s.root / "RA/LastCall.BBS", file);
    SetModified(s.root / "RA/LastCall.BBS", kCallerTime);
    EXPECT_EQ(s.Run({node, "RA"}), 0) << node << s.errors;
    EXPECT_EQ(ReadFile(s.Sys("LastCall.IM")), std::string(84, '\xEE')) << node;
    EXPECT_EQ(ReadFile(s.Sys("LastCall.005")), std::string(84, '\xEE')) << node;
  }
}

TEST(Readers, TelegardTakesTheFirstRecordAndTheNodeAsLine) {
  CallmarkSystem s;
  Bytes recs = Bytes(74, 0).U16(0, 31).P(4, "Tess First").P(43, "Leeds").U16(41, 9);
  recs.Append(Bytes(74, 0).U16(0, 32).P(4, "Tom Second"));
  WriteFile(s.root / "TG/LastOn.Dat", recs);
  SetModified(s.root / "TG/LastOn.Dat", kCallerTime);
  EXPECT_EQ(s.Run({"#2", "TG"}), 0);
  // The location text at 43 overlaps the word at 41 only in the record's own layout.
  Bytes rec = Bytes(74, 0).U16(0, 31).P(4, "Tess First").P(43, "Leeds").U16(41, 9);
  std::uint16_t detailB = static_cast<std::uint16_t>(rec.data[41] | (rec.data[42] << 8));
  EXPECT_EQ(ReadFile(s.Sys("LastCall.002")), LastCallBytes("Tess First", "Leeds", 2, 31, detailB, 0, 740154622).Str());
}

// LastOn.Dat's size tells its layout: ten 72-byte records (720 bytes) or
// ten 82-byte ones (820) put the name at 2, the user number at 39 and the
// city at 41; any other size is read as 74-byte records (name at 4, word
// at 41, city at 43). The caller number at 0 is DetailA in all three.
TEST(Readers, TelegardLayoutFollowsTheFileSize) {
  const std::string longName = "Theodora Abernathy-Featherstonehaug";  // 35 characters
  struct Case {
    std::size_t size;
    int layout;  // 72, 82 or 74: where the first record's fields are written
    std::string name;
    int exit;
  } cases[] = {
      {720, 72, "Tess First", 0}, {820, 82, "Tess First", 0}, {720, 72, longName + "X", 0},
      {740, 74, "Tess First", 0}, {74, 74, "Tess First", 0},  {719, 74, "Tess First", 0},
      {721, 74, "Tess First", 0}, {819, 74, "Tess First", 0}, {1440, 74, "Tess First", 0},
      {0, 74, "", 100},           {50, 74, "", 100},          {73, 74, "", 100},
  };
  for (const Case& c : cases) {
    CallmarkSystem s;
    Bytes first(static_cast<std::size_t>(c.layout), 0);
    first.U16(0, 31);
    if (c.layout == 74)
      first.P(4, c.name).U16(41, 9).P(43, "Leeds");
    else
      first.P(2, c.name).U16(39, 9).P(41, "Leeds");
    if (c.layout == 82) first.P(72, "06/15/93");
    Bytes file = first;
    file.Fill(first.size(), c.size > first.size() ? c.size - first.size() : 0, 0xFF);  // callers -1: unused
    file.data.resize(c.size);
    WriteFile(s.root / "TG/LastOn.Dat", file);
    SetModified(s.root / "TG/LastOn.Dat", kCallerTime);
    const std::string what = std::to_string(c.size) + " bytes";
    EXPECT_EQ(s.Run({"#2", "TG"}), c.exit) << what;
    if (c.exit == 0)
      EXPECT_EQ(ReadFile(s.Sys("LastCall.002")), LastCallBytes(c.name, "Leeds", 2, 31, 9, 0, 740154622).Str()) << what;
    else
      EXPECT_EQ(ReadFile(s.Sys("LastCall.002")), std::string(84, '\xEE')) << what;
  }
}

Bytes NodeInfo(int count) {
  Bytes all;
  for (int n = 0; n < count; ++n) {
    Bytes r(238, 0x55);
    r.P(15, "Node " + std::to_string(n)).P(41, "Town " + std::to_string(n));
    r.U16(118, static_cast<std::uint16_t>(100 + n)).U16(152, static_cast<std::uint16_t>(200 + n));
    all.Append(r);
  }
  return all;
}

TEST(Readers, WildCatTakesRecordNodeNumberFromTheDirectoryInMakeWild) {
  CallmarkSystem s;
  WriteFile(s.root / "WC/MakeWild.Dat", Bytes(300, 0x66).P(163, "C:\\WC\\DATA"));
  WriteFile(s.root / "WC/DATA/NodeInfo.Dat", NodeInfo(3));
  SetModified(s.root / "WC/DATA/NodeInfo.Dat", kCallerTime);
  ASSERT_EQ(s.Run({"#2", "WC"}), 0) << s.out;
  EXPECT_EQ(ReadFile(s.Sys("LastCall.002")), LastCallBytes("Node 2", "Town 2", 2, 102, 202, 0, 740154622).Str());
  EXPECT_NE(s.out.find("InterMail/WildCat! Last Caller"), std::string::npos);
}

TEST(Readers, WildCatNodeZeroIsTheFirstRecord) {
  CallmarkSystem s;
  WriteFile(s.root / "WC/MakeWild.Dat", Bytes(300, 0x66).P(163, "C:\\WC"));
  WriteFile(s.root / "WC/NodeInfo.Dat", NodeInfo(3));
  SetModified(s.root / "WC/NodeInfo.Dat", kCallerTime);
  WriteFile(s.Sys("LastCall.000"), Bytes(84, 0xEE));
  SetModified(s.Sys("LastCall.000"), kOldTime);
  ASSERT_EQ(s.Run({"#0", "WC"}), 0) << s.out;
  EXPECT_EQ(ReadFile(s.Sys("LastCall.000")), LastCallBytes("Node 0", "Town 0", 0, 100, 200, 0, 740154622).Str());
}

TEST(Readers, MakeWildFoundInTheParentWhenWchomeIsUnset) {
  CallmarkSystem s;
  ScopedEnv noHome("WCHOME", nullptr);
  ScopedEnv path("PATH", "/nonexistent");
  WriteFile(s.root / "BBS/MakeWild.Dat", Bytes(300, 0).P(163, "C:\\BBS\\"));
  WriteFile(s.root / "BBS/NodeInfo.Dat", NodeInfo(2));
  SetModified(s.root / "BBS/NodeInfo.Dat", kCallerTime);
  std::filesystem::create_directories(s.root / "BBS/NODE1");
  std::filesystem::path previous = std::filesystem::current_path();
  std::filesystem::current_path(s.root / "BBS/NODE1");
  int code = s.Run({"#1", "WC"});
  std::filesystem::current_path(previous);
  ASSERT_EQ(code, 0) << s.out;
  EXPECT_EQ(ReadFile(s.Sys("LastCall.IM")), LastCallBytes("Node 1", "Town 1", 1, 101, 201, 0, 740154622).Str());
}

TEST(Readers, MakeWildFoundThroughPathElseNotFound) {
  CallmarkSystem s;
  ScopedEnv noHome("WCHOME", nullptr);
  WriteFile(s.root / "bin/MAKEWILD.DAT", Bytes(300, 0).P(163, "C:\\WC"));
  WriteFile(s.root / "WC/NodeInfo.Dat", NodeInfo(2));
  SetModified(s.root / "WC/NodeInfo.Dat", kCallerTime);
  {
#ifdef _WIN32
    // Windows' own list: ";" between the folders, a drive's folder as DOS names it.
    ScopedEnv path("PATH", "Q:\\nonexistent;C:\\bin");
#else
    ScopedEnv path("PATH", "/nonexistent:" + s.root.str() + "/bin");
#endif
    EXPECT_EQ(s.Run({"#1", "WC"}), 0) << s.out;
    EXPECT_EQ(ReadFile(s.Sys("LastCall.IM")).substr(1, 6), "Node 1");
  }
  ScopedEnv path("PATH", "/nonexistent");
  EXPECT_EQ(s.Run({"#1", "WC"}), 1);
  EXPECT_NE(s.out.find("     MakeWild.Dat Not Found!\n"), std::string::npos);
}

TEST(Readers, CallerTextIsCutAtThirtyAndAtTheRecord) {
  Bytes r(40, 'x');
  r.U8(0, 35);
  EXPECT_EQ(callmark::CallerText(r.data, 0).size(), 30u);
  r.U8(20, 200);
  EXPECT_EQ(callmark::CallerText(r.data, 20).size(), 19u);  // never past the record
  EXPECT_EQ(callmark::CallerText(r.data, 39).size(), 0u);
}

}  // namespace
