// The preserved folders at start-up, and the work file at the end.
#include <gtest/gtest.h>

#include "quillbox/conversion_fixture.h"
#include "quillbox/converters.h"
#include "support/run_until_halt.h"

namespace {

using quillboxtest::Bytes;
using quillboxtest::ConversionTest;
using quillboxtest::Convert;
using quillboxtest::Folder;
using quillboxtest::Join;

using SavePreservedFolders = ConversionTest;

TEST_F(SavePreservedFolders, CopiesThePreservedFoldersInOrderByteForByte) {
  Bytes cfg = quillboxtest::StartFolderCfg();
  cfg.Append(Bytes(121, 0x01));  // a partial record at the end is never read
  Put("IM/Folder.Cfg", cfg);
  quillbox::SavePreservedFolders(setup);
  EXPECT_EQ(WorkFile(), Join({quillboxtest::PreservedA(), quillboxtest::PreservedB()}).Str());
  EXPECT_EQ(FolderCfg(), cfg.Str());
}

// Thousands of folders, more than one block of writes each way: start-up's
// work file and the converted Folder.Cfg hold every folder, in order.
TEST_F(SavePreservedFolders, ManyFoldersGoThroughTheWorkFileWhole) {
  Bytes cfg, preserved, areas, converted;
  for (int i = 0; i < 1300; ++i) {
    Bytes own = Folder("Own " + std::to_string(i), static_cast<std::uint16_t>(i), 0x00000004, 1, "C:\\OWN\\");
    cfg.Append(own);
    preserved.Append(own);
    if (i % 3 == 0) cfg.Append(Folder("Old Area", 1, 0x90000006));
  }
  for (int i = 1; i <= 1100; ++i) {
    areas.Append(Bytes(224).P(4, "Area " + std::to_string(i)).U8(45, 1).U8(46, 2));
    converted.Append(Folder("Area " + std::to_string(i), static_cast<std::uint16_t>(i), 0x98000006));
  }
  Put("IM/Folder.Cfg", cfg);
  Put("RA/Messages.RA", areas);
  quillbox::SavePreservedFolders(setup);
  EXPECT_EQ(WorkFile(), preserved.Str());
  Convert(quillbox::ConvertRemoteAccess, setup, status);
  EXPECT_EQ(status.lines, std::vector<std::string>{"progress: Remote Access Areas Being Processed Now!"});
  EXPECT_EQ(FolderCfg(), Join({converted, preserved}).Str());
}

// Records of 122 zero bytes (a file extended by a crash or a copy) are no
// folders: the work file and a BBS conversion leave them out, and keep a
// record that is zero but for one byte.
TEST_F(SavePreservedFolders, RecordsOfZerosAreNotKept) {
  const Bytes zero(122), almostZero = Bytes(122).U8(121, 0x01);
  Put("IM/Folder.Cfg", Join({zero, quillboxtest::PreservedA(), zero, zero, Folder("Old Area", 1, 0x90000006),
                             almostZero, quillboxtest::PreservedB(), zero}));
  quillbox::SavePreservedFolders(setup);
  const Bytes kept = Join({quillboxtest::PreservedA(), almostZero, quillboxtest::PreservedB()});
  EXPECT_EQ(WorkFile(), kept.Str());
  Put("RA/Messages.RA", Bytes(224).P(4, "General").U8(45, 1).U8(46, 2));
  Convert(quillbox::ConvertRemoteAccess, setup, status);
  EXPECT_EQ(FolderCfg(), Join({Folder("General", 1, 0x98000006), kept}).Str());
}

TEST_F(SavePreservedFolders, OnlyReplacedFoldersGiveAnEmptyWorkFile) {
  Put("IM/Folder.Cfg", Join({Folder("A", 1, 0x90000006), Folder("B", 2, 0x10000004)}));
  quillbox::SavePreservedFolders(setup);
  ASSERT_TRUE(WorkFileExists());
  EXPECT_EQ(WorkFile(), "");
  // A BBS conversion then writes its areas alone.
  Put("RA/Messages.RA", Bytes(224).P(4, "General").U8(45, 1).U8(46, 2));
  Convert(quillbox::ConvertRemoteAccess, setup, status);
  EXPECT_EQ(FolderCfg(), Folder("General", 1, 0x98000006).Str());
}

TEST_F(SavePreservedFolders, EmptiesAnOlderWorkFile) {
  Put("work/Quillbox.Dat", Join({Folder("Stale", 9, 0x00000004), Folder("Stale 2", 9, 0x00000004)}));
  Put("IM/Folder.Cfg", Join({Folder("Kept", 3, 0x00000004)}));
  quillbox::SavePreservedFolders(setup);
  EXPECT_EQ(WorkFile(), Folder("Kept", 3, 0x00000004).Str());
}

TEST_F(SavePreservedFolders, NoFolderFileOrNoRecordMakesNoWorkFileAndRemovesALeftOne) {
  struct Case {
    const char* what;
    bool present;
    std::size_t size;
  } cases[] = {{"missing", false, 0}, {"empty", true, 0}, {"partial record only", true, 121}};
  for (const Case& c : cases) {
    std::filesystem::remove(dir / "IM/Folder.Cfg");
    if (c.present) Put("IM/Folder.Cfg", Bytes(c.size, 0x01));
    Put("work/Quillbox.Dat", Folder("From another run", 5, 0x00000004));
    quillbox::SavePreservedFolders(setup);
    EXPECT_FALSE(WorkFileExists()) << c.what;
  }
}

TEST_F(SavePreservedFolders, AFolderFileThatIsAFolderHoldsNoFolders) {
  std::filesystem::create_directories(dir / "IM/Folder.Cfg");
  Put("work/Quillbox.Dat", Folder("From another run", 5, 0x00000004));
  quillbox::SavePreservedFolders(setup);
  EXPECT_FALSE(WorkFileExists());
}

TEST_F(SavePreservedFolders, AWorkFileThatCannotBeMadeStopsTheProgram) {
  // Going on without it would drop the preserved folders at the next BBS
  // conversion.
  Put("IM/Folder.Cfg", quillboxtest::StartFolderCfg());
  std::filesystem::create_directories(dir / "work/Quillbox.Dat");
  testsupport::Ending e = testsupport::RunUntilHalt([&] { quillbox::SavePreservedFolders(setup); });
  EXPECT_TRUE(e.halted);
  EXPECT_NE(e.code, 0);
  EXPECT_NE(e.errors.find("Quillbox.Dat"), std::string::npos) << e.errors;
}

using DiscardWorkFile = ConversionTest;

TEST_F(DiscardWorkFile, RemovesTheWorkFileWhenThere) {
  Put("work/Quillbox.Dat", Folder("Kept", 3, 0x00000004));
  quillbox::DiscardWorkFile(setup);
  EXPECT_FALSE(WorkFileExists());
  quillbox::DiscardWorkFile(setup);  // and nothing happens without one
  EXPECT_FALSE(WorkFileExists());
}

}  // namespace
