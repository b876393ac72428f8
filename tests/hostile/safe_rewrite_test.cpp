// Rule: the safe rewrite (Folder.Cfg, IntrMail.TCF) replaces only a regular
// file with one name, or nothing. A link is kept, dangling or not, and the
// new file goes where it points; a link to anything else, a FIFO in the
// target's place, a link loop or a hard-linked file is refused with the
// program's write-failure path, and what stands there stays as it was.
#include <gtest/gtest.h>

#include <iostream>
#include <map>

#include "hostile/hostile_fixture.h"

namespace {

using hostile::Outcome;
using hostile::System;

struct Target {
  const char* file;      // under C:
  const char* folder;    // the file's folder, for leftovers
  std::function<int()> run;
  const char* refusal;   // what the run shows when it refuses
};

const Target kTargets[] = {
    {"IM/SYSTEM/Folder.Cfg", "IM/SYSTEM", [] { return hostile::Convert(quillbox::ConvertRemoteAccess); },
     "failure: Unable to write C:\\IM\\SYSTEM\\Folder.Cfg!\n"},
    {"IM/IntrMail.TCF", "IM", [] { return hostile::ScrivaneAt(hostile::kRunTime); },
     "Runtime error 5: file access denied creating C:\\IM\\IntrMail.TCF\n"},
};

enum class Place {
  kRelativeLink,   // a link to a regular file in another folder
  kLinkChain,      // three links on the way to it
  kDanglingLink,   // a link to a file not yet there
  kLinkToFifo,
  kLinkToDevice,
  kLinkToFolder,
  kFifo,
  kHardLinked,     // a regular file with a second name
  kLinkLoop,
};

struct Layout {
  const char* name;
  Place place;
  bool accepted;
};

const Layout kLayouts[] = {
    {"relative link to a file", Place::kRelativeLink, true},
    {"chain of three links", Place::kLinkChain, true},
    {"dangling link", Place::kDanglingLink, true},
    {"link to a FIFO", Place::kLinkToFifo, false},
    {"link to a device", Place::kLinkToDevice, false},
    {"link to a folder", Place::kLinkToFolder, false},
    {"FIFO", Place::kFifo, false},
    {"file with two names", Place::kHardLinked, false},
    {"link loop", Place::kLinkLoop, false},
};

const std::string kOld = "old bytes of the target";

// Makes the layout at `path`; the file the rewrite must reach (or leave
// alone) is `elsewhere`. False with `why` when this system cannot make it.
bool Make(const Layout& l, const std::filesystem::path& path, const std::filesystem::path& elsewhere,
          std::string& why) {
  namespace fs = std::filesystem;
  fs::create_directories(elsewhere.parent_path());
  fs::remove(path);
#ifdef _WIN32
  // Of these only a second name can be made there.
  switch (l.place) {
    case Place::kHardLinked:
      testsupport::WriteFile(path, kOld);
      fs::create_hard_link(path, elsewhere);
      return true;
    case Place::kLinkToFifo:
    case Place::kFifo: why = "needs FIFOs, which Windows does not have"; return false;
    default: why = "needs symbolic links, which Windows does not have"; return false;
  }
#else
  const std::string rel = "../" + fs::relative(elsewhere, path.parent_path().parent_path()).string();
  switch (l.place) {
    case Place::kRelativeLink:
      testsupport::WriteFile(elsewhere, kOld);
      fs::create_symlink(rel, path);
      return true;
    case Place::kLinkChain:
      testsupport::WriteFile(elsewhere, kOld);
      fs::create_symlink(elsewhere, elsewhere.string() + ".hop2");
      fs::create_symlink(elsewhere.string() + ".hop2", elsewhere.string() + ".hop1");
      fs::create_symlink(elsewhere.string() + ".hop1", path);
      return true;
    case Place::kDanglingLink:
      fs::create_symlink(rel, path);
      return true;
    case Place::kLinkToFifo:
      fs::create_symlink(elsewhere, path);
      return mkfifo(elsewhere.c_str(), 0666) == 0;
    case Place::kLinkToDevice:
      fs::create_symlink(elsewhere, path);
      return hostile::MakeZeroDevice(elsewhere, why);
    case Place::kLinkToFolder:
      fs::create_directory(elsewhere);
      fs::create_symlink(elsewhere, path);
      return true;
    case Place::kFifo:
      return mkfifo(path.c_str(), 0666) == 0;
    case Place::kHardLinked:
      testsupport::WriteFile(path, kOld);
      fs::create_hard_link(path, elsewhere);
      return true;
    case Place::kLinkLoop:
      fs::create_symlink(path, elsewhere);
      fs::create_symlink(elsewhere, path);
      return true;
  }
  return false;
#endif
}

// What stands at a path: its kind, and its bytes or link text.
std::string Describe(const std::filesystem::path& p) {
#ifdef _WIN32
  std::error_code ec;
  const std::filesystem::file_status st = std::filesystem::symlink_status(p, ec);
  if (!std::filesystem::exists(st)) return "nothing";
  if (std::filesystem::is_directory(st)) return "folder";
  return "file (" + std::to_string(std::filesystem::hard_link_count(p, ec)) + " names): " + testsupport::ReadFile(p);
#else
  struct stat st {};
  if (lstat(p.c_str(), &st) != 0) return "nothing";
  if (S_ISLNK(st.st_mode)) return "link to " + std::filesystem::read_symlink(p).string();
  if (S_ISFIFO(st.st_mode)) return "FIFO";
  if (S_ISCHR(st.st_mode)) return "device";
  if (S_ISDIR(st.st_mode)) return "folder";
  return "file (" + std::to_string(st.st_nlink) + " names): " + testsupport::ReadFile(p);
#endif
}

std::vector<std::string> Leftovers(const std::filesystem::path& dir) {
  std::vector<std::string> found;
  for (const auto& e : std::filesystem::directory_iterator(dir))
    if (hostile::IsNewFileName(e.path().filename().string())) found.push_back(e.path().filename().string());
  return found;
}

TEST(SafeRewrite, OnlyARegularFileWithOneNameOrNothingIsReplaced) {
  std::vector<std::string> skipped;
  for (const Target& t : kTargets) {
    // What the rewrite writes over a plain file.
    Outcome plain;
    std::string written;
    {
      System s;
      s.Put(t.file, testsupport::Bytes().Raw(0, kOld));
      plain = s.Run(t.run);
      written = s.Get(t.file);
      ASSERT_TRUE(plain.finished);
      ASSERT_NE(written, kOld) << t.file << ": the plain run wrote nothing: " << plain;
    }
    for (const Layout& l : kLayouts) {
      SCOPED_TRACE(std::string(t.file) + " as " + l.name);
      System s;
      const std::filesystem::path path = s.Path(t.file), elsewhere = s.Path("ELSEWHERE/target");
      std::string why;
      if (!Make(l, path, elsewhere, why)) {
        ASSERT_FALSE(why.empty()) << "could not be made";
        skipped.push_back(why);
        continue;
      }
      const std::string pathBefore = Describe(path), elsewhereBefore = Describe(elsewhere);
      Outcome o = s.Run(t.run);
      ASSERT_TRUE(o.finished) << o;
      if (l.accepted) {
        EXPECT_EQ(o, plain);
        EXPECT_EQ(Describe(path), pathBefore) << "the link must stay";
        EXPECT_EQ(testsupport::ReadFile(elsewhere), written);
      } else {
        EXPECT_NE((o.out + o.err).find(t.refusal), std::string::npos) << o;
        EXPECT_EQ(Describe(path), pathBefore);
        EXPECT_EQ(Describe(elsewhere), elsewhereBefore);
      }
      EXPECT_EQ(Leftovers(s.Path(t.folder)), std::vector<std::string>{});
      EXPECT_EQ(Leftovers(s.Path("ELSEWHERE")), std::vector<std::string>{});
    }
  }
  std::map<std::string, int> reasons;
  for (const std::string& why : skipped) ++reasons[why];
  for (const auto& [why, cases] : reasons) std::cout << "note: " << why << " (" << cases << " cases)\n";
}

}  // namespace
