/*
 * Checks how DOS-style wildcard searches behave on a host disk. The pattern matcher is tested
 * alone first; the searches then run over a folder that Tree fills afresh for each test. A search
 * starts with FindFirst, which sets up a FindState and fills a SearchRec, and goes on with
 * FindNext on the same pair until a code other than 0 comes back. The attribute mask decides which
 * kinds of entry are reported, and names come back in upper case.
 */
#include "common/platform/dos_find.h"

#ifndef _WIN32
#include <sys/stat.h>
#endif

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <vector>

#include "bytes/byte_writer.h"
#include "support/temp_dir.h"

namespace {

using testsupport::TempDir;

// Name and extension are matched apart, split at the last dot: "*.ZIP" takes "A.B.ZIP", while "*"
// has no extension and so refuses "HAS.EXT". A "?" may match nothing only at the end of its part:
// "FILE?.TXT" takes "FILE.TXT", but in "F?LE.TXT" against "FLE.TXT" it uses up the L and the next
// letters differ.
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
    // A folder whose name fits the pattern, so that only its attribute can keep it out of a
    // result.
    std::filesystem::create_directories(dir / "sub.zip");
    testsupport::WriteFile(dir / "locked.zip", "x");
    namespace fs = std::filesystem;
    // Must follow the write above, as the file has no write permission for anyone afterwards; this
    // is what yields attribute bit 0x01.
    fs::permissions(dir / "locked.zip", fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  }
  // Any code but 0 ends the loop, so a failed search and one without matches both give an empty
  // list.
  std::vector<std::pair<std::string, int>> Find(const std::string& pattern, std::uint8_t mask) {
    std::vector<std::pair<std::string, int>> out;
    platform::FindState st;
    platform::SearchRec rec;
    for (int rc = platform::FindFirst(dir.str() + "/" + pattern, mask, st, rec); rc == 0; rc = platform::FindNext(st, rec))
      out.emplace_back(rec.name, rec.attr);
    return out;
  }
};

TEST(DosFind, ArchiveMaskFindsPlainAndReadOnlyFilesUpperCased) {
  Tree t;
  using V = std::vector<std::pair<std::string, int>>;
  // LOCKED.ZIP is found although the mask lacks its read-only bit 0x01; the hidden file and the
  // folder need their bits in the mask.
  EXPECT_EQ(t.Find("*.zip", 0x20), (V{{"FILES.ZIP", 0x20}, {"LOCKED.ZIP", 0x21}, {"OTHER.ZIP", 0x20}}));
}

TEST(DosFind, FullMaskAlsoFindsHiddenFilesAndFolders) {
  Tree t;
  using V = std::vector<std::pair<std::string, int>>;
  EXPECT_EQ(t.Find("*.ZIP", 0x3F),
            (V{{".HIDDEN.ZIP", 0x22}, {"FILES.ZIP", 0x20}, {"LOCKED.ZIP", 0x21}, {"OTHER.ZIP", 0x20}, {"SUB.ZIP", 0x10}}));
}

TEST(DosFind, ReportsSizeAndFailsForMissingFolderOrNoMatch) {
  Tree t;
  platform::FindState st;
  platform::SearchRec rec;
  ASSERT_EQ(platform::FindFirst(t.dir.str() + "/FILES.ZIP", 0x20, st, rec), 0);
  EXPECT_EQ(rec.size, 5u);
  // 18 means no further match, also when the first call finds none; a missing folder gives 3
  // instead.
  EXPECT_EQ(platform::FindNext(st, rec), 18);
  EXPECT_EQ(platform::FindFirst(t.dir.str() + "/*.EXE", 0x20, st, rec), 18);
  EXPECT_EQ(platform::FindFirst(t.dir.str() + "/none/*.*", 0x20, st, rec), 3);
}

// What a search is asked to fill in is all it fills in; which entries match
// does not depend on it: a link counts by its target and a dangling one
// names no file, a pipe is a system entry, a folder a directory. (Links
// and pipes on POSIX only: Windows makes links for administrators alone
// and has no named pipes on a disk.)
TEST(DosFind, DetailsAskedForAreFilledTheMatchesStayTheSame) {
  testsupport::ScopedEnv tz{"TZ", "UTC"};
  // Makes the C library read TZ again, so that the packed local time expected below is the UTC one
  // on any machine.
  tzset();
  Tree t;
#ifdef _WIN32
  const bool links = false, fifo = false;
#else
  const bool links = true;
  // Link targets are relative to the link's own folder, so these point at entries Tree made.
  std::filesystem::create_symlink("Files.zip", t.dir / "link.zip");
  std::filesystem::create_symlink("sub.zip", t.dir / "dirlink.zip");
  std::filesystem::create_symlink("missing.zip", t.dir / "dangling.zip");
  const bool fifo = mkfifo((t.dir / "pipe.zip").c_str(), 0644) == 0;
#endif
  const auto stamp = std::chrono::sys_seconds{std::chrono::seconds{740154622}};  // 15 June 1993 14:30:22 UTC
  std::filesystem::last_write_time(t.dir / "Files.zip", std::chrono::file_clock::from_sys(stamp));
  const std::string pattern = t.dir.str() + "/*.ZIP";
  for (std::uint8_t mask : {std::uint8_t{0x20}, std::uint8_t{0x3F}}) {
    std::vector<std::string> everything;
    {
      platform::FindState st;
      platform::SearchRec rec;
      for (int rc = platform::FindFirst(pattern, mask, st, rec); rc == 0; rc = platform::FindNext(st, rec))
        everything.push_back(rec.name);
    }
    std::vector<std::string> want = {"FILES.ZIP", "LOCKED.ZIP", "OTHER.ZIP"};
    if (mask == 0x3F) want = {".HIDDEN.ZIP", "FILES.ZIP", "LOCKED.ZIP", "OTHER.ZIP", "SUB.ZIP"};
    if (links) want.push_back("LINK.ZIP");
    if (links && mask == 0x3F) want.push_back("DIRLINK.ZIP");
    if (fifo && mask == 0x3F) want.push_back("PIPE.ZIP");
    // Results are expected in byte order of the upper-cased names, so the names appended above
    // must be sorted in.
    std::sort(want.begin(), want.end());
    EXPECT_EQ(everything, want) << int(mask);
    // Runs through each combination of detail bits, none included. The counter is eight bits wide,
    // so the loop ends only while kFindEverything is below 255.
    for (std::uint8_t details = 0; details <= platform::kFindEverything; ++details) {
      platform::FindState st;
      platform::SearchRec rec;
      std::vector<std::string> names;
      for (int rc = platform::FindFirst(pattern, mask, st, rec, details); rc == 0; rc = platform::FindNext(st, rec)) {
        names.push_back(rec.name);
        const std::string at = rec.name + " " + std::to_string(details);
        const bool locked = rec.name == "LOCKED.ZIP";
        EXPECT_EQ((rec.attr & 0x01) != 0, locked && (details & platform::kFindReadOnly) != 0) << at;
        int kind = 0x20;  // the kind of entry: archive, directory or system
        if (rec.name == "SUB.ZIP" || rec.name == "DIRLINK.ZIP") kind = 0x10;
        if (rec.name == "PIPE.ZIP") kind = 0x04;
        // 0x34 is 0x20, 0x10 and 0x04 together; it leaves out read-only and hidden, so .HIDDEN.ZIP
        // with 0x22 still counts as 0x20.
        EXPECT_EQ(rec.attr & 0x34, kind) << at;
        if (rec.name == "FILES.ZIP" || rec.name == "LINK.ZIP") {
          // LINK.ZIP also gives 5, the size of its target; a detail not asked for stays 0.
          EXPECT_EQ(rec.size, (details & platform::kFindSize) != 0 ? 5u : 0u) << at;
          // 1993-06-15 14:30:22 packed: date (13 << 9 | 6 << 5 | 15), time (14 << 11 | 30 << 5 | 11).
          EXPECT_EQ(rec.stamp, (details & platform::kFindStamp) != 0 ? 0x1ACF73CBu : 0u) << at;
        }
      }
      EXPECT_EQ(names, want) << int(mask) << " " << int(details);
    }
  }
}

TEST(DosFind, PatternWithoutFolderSearchesTheCurrentDirectory) {
  Tree t;
  // The pattern below names no folder, so the search depends on this change of current directory.
  t.dir.Enter();
  platform::FindState st;
  platform::SearchRec rec;
  ASSERT_EQ(platform::FindFirst("notes.*", 0x20, st, rec), 0);
  EXPECT_EQ(rec.name, "NOTES.TXT");
}

}  // namespace
