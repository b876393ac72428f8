// Rule: where a DOS error number stands for a host error, its line on
// standard error names the host's reason too; a new file's name is never
// longer than its target's or 12 characters, so a path that fits for the
// target fits for its new file; a drive mapped to what is no folder gets a
// hint line of its own, as an unmapped one does.
#include <gtest/gtest.h>

#include <climits>

#include "common/platform/file_replace.h"
#include "hostile/hostile_fixture.h"
#include "support/fault_support.h"

namespace {

using hostile::Outcome;
using hostile::System;
using testsupport::Bytes;

struct ReasonCase {
  const char* what;
  std::function<void(System&)> prepare;
  std::function<int()> run;
  std::string line;  // the line standard error must hold
};

// Runs `run` with files limited to `bytes`: a write past it fails with
// the host's "File too large".
std::function<int()> Limited(std::uint64_t bytes, std::function<int()> run) {
  return [bytes, run] {
    testsupport::FileSizeLimit limit(bytes);
    return run();
  };
}

TEST(HostReasons, AnErrorLineNamesTheHostsReason) {
  if (!testsupport::FileSizeLimit::kWorks) GTEST_SKIP() << testsupport::FileSizeLimit::kMissing;
  const std::string tooLarge = std::strerror(EFBIG);
  const ReasonCase cases[] = {
      {"scrivane's export", {}, Limited(100, [] { return hostile::Scrivane(); }),
       "Runtime error 101: disk write error writing C:\\IM\\IntrMail.TCF (" + tooLarge + ")"},
      {"callmark's history record", [](System& s) { s.Put("IM/SYSTEM/Inbound.HIS", Bytes(60, 1)); },
       Limited(100, [] { return hostile::Callmark({"#1", "RA", "/History"}); }),
       "Runtime error 101: disk write error writing C:\\IM\\SYSTEM\\Inbound.HIS (" + tooLarge + ")"},
      {"quillbox's work file",
       [](System& s) { s.Put("IM/SYSTEM/Folder.Cfg", Bytes(122 * 3, 0x41).U8(110, 0).U8(232, 0).U8(354, 0)); },
       Limited(200, [] { return hostile::Convert(quillbox::ConvertRemoteAccess); }),
       "Runtime error 101: disk write error writing Quillbox.Dat (" + tooLarge + ")"},
  };
  for (const ReasonCase& c : cases) {
    SCOPED_TRACE(c.what);
    System s;
    if (c.prepare) c.prepare(s);
    Outcome o = s.Run(c.run);
    ASSERT_TRUE(o.finished) << o;
    EXPECT_EQ(o.code, 101) << o;
    EXPECT_NE(o.err.find(c.line + "\n"), std::string::npos) << o;
  }
}

#ifndef _WIN32
// A folder whose path is as long as the host takes, less the room of the
// export's name: made step by step, each name as long as a name may be.
std::string DeepFolder(const std::filesystem::path& root, std::size_t length) {
  std::string path = root.string();
  while (path.size() < length) {
    std::size_t step = std::min<std::size_t>(NAME_MAX, length - path.size() - 1);
    if (step == 0) step = 1;  // a last step of one character
    path += "/" + std::string(step, 'd');
    if (mkdir(path.c_str(), 0755) != 0 && errno != EEXIST) return {};
  }
  return path;
}

#endif

TEST(HostReasons, ANewFileFitsWhereverItsTargetFits) {
#ifdef _WIN32
  GTEST_SKIP() << "needs the host's path limit of PATH_MAX, which Windows does not have";
#else
  // The longest path the host opens is PATH_MAX - 1 characters: the export
  // takes all of them, its folder the rest.
  const std::size_t longest = PATH_MAX - 1;
  System s;
  const std::string im = DeepFolder(s.root.path, longest - std::string("/INTRMAIL.TCF").size());
  ASSERT_FALSE(im.empty());
  testsupport::WriteFile(im + "/FD.Sys", Bytes(testsupport::kFdSysSize, 0));
  Outcome o = s.Run([&] {
    testsupport::ScopedEnv set("IM", im);
    return hostile::ScrivaneAt(hostile::kRunTime);
  });
  EXPECT_EQ(o.code, 0) << o;
  EXPECT_TRUE(std::filesystem::exists(im + "/INTRMAIL.TCF"));
  // One character more and the export itself cannot be made: the line
  // says why.
  std::filesystem::create_directory(s.root.path / "x");
  const std::string deeper = DeepFolder(s.root.path / "x", longest - std::string("/INTRMAIL.TCF").size() + 1);
  ASSERT_FALSE(deeper.empty());
  testsupport::WriteFile(deeper + "/FD.Sys", Bytes(testsupport::kFdSysSize, 0));
  o = s.Run([&] {
    testsupport::ScopedEnv set("IM", deeper);
    return hostile::Scrivane();
  });
  EXPECT_NE(o.code, 0) << o;
  EXPECT_NE(o.err.find("(" + std::string(std::strerror(ENAMETOOLONG)) + ")\n"), std::string::npos) << o;
#endif
}

TEST(HostReasons, ANewFilesNameIsNoLongerThanItsTargetsOrTwelveCharacters) {
  testsupport::TempDir dir;
  const std::string targets[] = {"A", "LASTCALL.IM", "INTRMAIL.TCF", std::string(200, 'T')};
  for (const std::string& target : targets) {
    platform::DosFile f;
    ASSERT_EQ(platform::RewriteBeside(f, dir.str() + "/" + target, 1), 0) << target;
    const std::string name = std::filesystem::path(f.newHostPath).filename().string();
    EXPECT_LE(name.size(), std::max<std::size_t>(target.size(), 12)) << name;
    EXPECT_TRUE(std::filesystem::exists(f.newHostPath)) << name;
    platform::DiscardFile(f);
  }
}

TEST(HostReasons, ADriveMappedToNoFolderGetsAHint) {
  struct Case {
    const char* what;
    bool file;  // a file in the folder's place, else nothing there
    std::string hint;
  } cases[] = {
      {"a file", true, ", which is not a folder: set DOSDRIVE_C to the host folder that holds it."},
      {"a missing folder", false, ", which does not exist: set DOSDRIVE_C to the host folder that holds it."},
  };
  const std::function<int()> runs[] = {
      [] { return hostile::Callmark({"#1", "RA"}); },
      [] { return hostile::Scrivane(); },
      [] { return hostile::Grabwise({"A.ZIP"}); },
  };
  for (const Case& c : cases) {
    for (const auto& run : runs) {
      SCOPED_TRACE(c.what);
      System s;
      const std::string drive = s.Path("nowhere").string();
      if (c.file) s.Put("nowhere", Bytes(3, 1));
      Outcome o = s.Run([&] {
        testsupport::ScopedEnv set("DOSDRIVE_C", drive);
        return run();
      });
      ASSERT_TRUE(o.finished) << o;
      EXPECT_EQ(o.code, 1) << o;
      EXPECT_NE(o.out.find("C:\\IM\\FD.Sys Not Found!"), std::string::npos) << o;
      const std::string line = "Drive C: is mapped to " + drive + c.hint + "\n";
      EXPECT_NE(o.err.find(line), std::string::npos) << o;
      EXPECT_EQ(o.err.find(line), o.err.rfind(line)) << o;  // said once
    }
  }
}

}  // namespace
