// Rule: the work file is made exclusively, never through a link and never
// over an existing entry. A stale regular one from an interrupted run is
// removed first, under any spelling; a link or anything else in its place
// stops the run with the run-time error and is left as it is, and so is
// whatever a link points to.
#include <gtest/gtest.h>

#include <iostream>

#include "hostile/hostile_fixture.h"

namespace {

using hostile::Outcome;
using hostile::System;
using testsupport::Bytes;

// A Folder.Cfg record that start-up keeps in the work file (attribute
// bit 0x10000000, bit 4 of byte 110, clear) and one it does not.
Bytes Kept() { return Bytes(122, 0).P(65, "Kept Folder").U32(107, 0x00000004); }
Bytes Replaced() { return Bytes(122, 0).P(65, "Old Area").U32(107, 0x90000006); }

enum class Stale { kNone, kRegular, kOtherSpelling, kLinkToVictim, kDanglingLink, kFifo, kFolder };

struct Case {
  const char* name;
  Stale stale;
  bool runGoesOn;
};

const Case kCases[] = {
    {"no work file", Stale::kNone, true},
    {"a stale regular work file", Stale::kRegular, true},
    {"a stale one spelt QUILLBOX.DAT", Stale::kOtherSpelling, true},
    {"a link to another file", Stale::kLinkToVictim, false},
    {"a dangling link", Stale::kDanglingLink, false},
    {"a FIFO", Stale::kFifo, false},
    {"a folder", Stale::kFolder, false},
};

const std::string kVictim = "a file nobody may overwrite";

// Puts the stale entry in place; the reason where this system cannot
// make it, else nullptr.
const char* MakeStale(const System& s, Stale stale) {
  const std::filesystem::path work = s.Path("work/Quillbox.Dat");
  switch (stale) {
    case Stale::kNone: break;
    case Stale::kRegular: s.Put("work/Quillbox.Dat", Bytes(122, 0x77)); break;
    case Stale::kOtherSpelling: s.Put("work/QUILLBOX.DAT", Bytes(122, 0x77)); break;
#ifdef _WIN32
    case Stale::kLinkToVictim:
    case Stale::kDanglingLink: return "needs symbolic links, which Windows does not have";
    case Stale::kFifo: return "needs FIFOs, which Windows does not have";
#else
    case Stale::kLinkToVictim: std::filesystem::create_symlink(s.Path("VICTIM/file"), work); break;
    case Stale::kDanglingLink: std::filesystem::create_symlink(s.Path("VICTIM/new"), work); break;
    case Stale::kFifo: mkfifo(work.c_str(), 0666); break;
#endif
    case Stale::kFolder: std::filesystem::create_directory(work); break;
  }
  return nullptr;
}

TEST(WorkFile, MadeExclusivelyAndOnlyARegularStaleOneIsRemoved) {
  for (bool folders : {false, true}) {  // start-up with nothing to keep, and with a folder to keep
    const Bytes start = folders ? Bytes().Append(Replaced()).Append(Kept()) : Bytes();
    Outcome clean;
    std::string cleanFolders;
    {
      System s;
      s.Put("IM/SYSTEM/Folder.Cfg", start);
      clean = s.Run([] { return hostile::Convert(quillbox::ConvertRemoteAccess); });
      cleanFolders = s.Get("IM/SYSTEM/Folder.Cfg");
    }
    for (const Case& c : kCases) {
      SCOPED_TRACE(std::string(c.name) + (folders ? ", a folder kept" : ", nothing kept"));
      System s;
      s.Put("IM/SYSTEM/Folder.Cfg", start);
      s.Put("VICTIM/file", Bytes().Raw(0, kVictim));
      if (const char* missing = MakeStale(s, c.stale)) {
        if (!folders) std::cout << "note: " << c.name << " " << missing << ": not tried\n";
        continue;
      }
      const std::uint64_t before = hostile::EntryId(s.Path("work/Quillbox.Dat"));
      Outcome o = s.Run([] { return hostile::Convert(quillbox::ConvertRemoteAccess); });
      ASSERT_TRUE(o.finished) << o;
      if (c.runGoesOn) {
        EXPECT_EQ(o, clean);
        EXPECT_EQ(s.Get("IM/SYSTEM/Folder.Cfg"), cleanFolders);
        EXPECT_TRUE(std::filesystem::is_empty(s.Path("work"))) << "the work file must be gone at the end";
      } else {
        EXPECT_EQ(o.code, 5) << o;
        EXPECT_EQ(o.err, "Runtime error 5: file access denied erasing Quillbox.Dat\n") << o;
        EXPECT_EQ(s.Get("IM/SYSTEM/Folder.Cfg"), start.Str());
        const std::uint64_t after = hostile::EntryId(s.Path("work/Quillbox.Dat"));
        ASSERT_NE(after, 0u);
        EXPECT_EQ(after, before) << "what stood there must stay";
      }
      EXPECT_EQ(s.Get("VICTIM/file"), kVictim);
      EXPECT_FALSE(std::filesystem::exists(s.Path("VICTIM/new")));
    }
  }
}

}  // namespace
