/*
 * Checks the DOS file search in two layers: matching a name against a pattern, then walking a real
 * folder with FindFirst and FindNext. The folder tests share Tree, whose files differ in case,
 * attributes and kind.
 */
#include "platform/dos_find.h"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <vector>

#include "support/byte_writer.h"
#include "support/temp_dir.h"

namespace {

using testsupport::TempDir;

// A question mark may match nothing only at the end of a part: FILE?.TXT takes FILE.TXT, but
// F?LE.TXT doesn't take FLE.TXT. The extension starts at the last dot, so *.ZIP takes A.B.ZIP; a
// pattern without a dot takes only names without an extension.
TEST(DosPattern, WildcardsWithinNameAndExtension) {
  struct Case {
    const char* pattern;
    const char* name;
    bool match;
  } cases[] = {
      {"*.*", "README", true},       {"*.*", "A.B.C", true},        {"*.ZIP", "files.zip", true},
      {"*.ZIP", "FILES.ZIPX", false}, {"*.ZIP", "A.B.ZIP", true},    {"FILES", "FILES", true},
      {"FILES", "FILES.TXT", false}, {"*", "NOEXT", true},          {"*", "HAS.EXT", false},
      {"F?LE.TXT", "FILE.TXT", true}, {"F?LE.TXT", "FLE.TXT", false}, {"FILE?.TXT", "FILE.TXT", true},
      {"FILE??.T??", "FILE1.TX", true}, {"A*B.*", "AxxB.1", true},   {"A*B.*", "AxxC.1", false},
      {"*.T*", "A.TXT", true},       {"*.T*", "A.DOC", false},      {"?????.*", "ABC.D", true},
      {"NEWFILES.LST", "newfiles.lst", true},
  };
  for (const Case& c : cases) EXPECT_EQ(platform::MatchDosPattern(c.pattern, c.name), c.match) << c.pattern << " " << c.name;
}

struct Tree {
  TempDir dir;
  Tree() {
    testsupport::WriteFile(dir / "Files.zip", "12345");
    testsupport::WriteFile(dir / "other.ZIP", "x");
    testsupport::WriteFile(dir / "notes.txt", "x");
    testsupport::WriteFile(dir / ".hidden.zip", "x");
    // A folder whose name fits the pattern, so that only the mask can keep it out.
    std::filesystem::create_directories(dir / "sub.zip");
    testsupport::WriteFile(dir / "locked.zip", "x");
    chmod((dir / "locked.zip").c_str(), 0444);
  }
  std::vector<std::pair<std::string, int>> Find(const std::string& pattern, std::uint8_t mask) {
    std::vector<std::pair<std::string, int>> out;
    platform::FindState st;
    platform::SearchRec rec;
    // FindNext continues from the state FindFirst left in st. Any non-zero code ends the loop, so
    // a failed search gives an empty list.
    for (int rc = platform::FindFirst(dir.str() + "/" + pattern, mask, st, rec); rc == 0; rc = platform::FindNext(st, rec))
      out.emplace_back(rec.name, rec.attr);
    return out;
  }
};

TEST(DosFind, ArchiveMaskFindsPlainAndReadOnlyFilesUpperCased) {
  Tree t;
  using V = std::vector<std::pair<std::string, int>>;
  // 0x21 is archive (0x20) plus read only (0x01): a read-only file is found although the mask
  // doesn't ask for that bit.
  EXPECT_EQ(t.Find("*.zip", 0x20), (V{{"FILES.ZIP", 0x20}, {"LOCKED.ZIP", 0x21}, {"OTHER.ZIP", 0x20}}));
}

TEST(DosFind, FullMaskAlsoFindsHiddenFilesAndFolders) {
  Tree t;
  using V = std::vector<std::pair<std::string, int>>;
  // The wider mask lets in hidden (0x02) and folder (0x10) entries.
  EXPECT_EQ(t.Find("*.ZIP", 0x3F),
            (V{{".HIDDEN.ZIP", 0x22}, {"FILES.ZIP", 0x20}, {"LOCKED.ZIP", 0x21}, {"OTHER.ZIP", 0x20}, {"SUB.ZIP", 0x10}}));
}

TEST(DosFind, ReportsSizeAndFailsForMissingFolderOrNoMatch) {
  Tree t;
  platform::FindState st;
  platform::SearchRec rec;
  ASSERT_EQ(platform::FindFirst(t.dir.str() + "/FILES.ZIP", 0x20, st, rec), 0);
  EXPECT_EQ(rec.size, 5u);
  // 18 means no more files, both after the last match and when nothing matches at all.
  EXPECT_EQ(platform::FindNext(st, rec), 18);
  EXPECT_EQ(platform::FindFirst(t.dir.str() + "/*.EXE", 0x20, st, rec), 18);
  EXPECT_EQ(platform::FindFirst(t.dir.str() + "/none/*.*", 0x20, st, rec), 3);
}

TEST(DosFind, PatternWithoutFolderSearchesTheCurrentDirectory) {
  Tree t;
  t.dir.Enter();
  platform::FindState st;
  platform::SearchRec rec;
  ASSERT_EQ(platform::FindFirst("notes.*", 0x20, st, rec), 0);
  EXPECT_EQ(rec.name, "NOTES.TXT");
}

}  // namespace
