// Folder.Cfg and the work file on a failing disk: a disk that fills up, a
// folder nobody may write, a work file changed between start-up and a
// conversion. No folder of the previous Folder.Cfg may be lost.
#include <gtest/gtest.h>

#include <functional>
#include <optional>

#include "conversion_fixture.h"
#include "folders/converters.h"
#include "support/fault_support.h"
#include "support/run_until_halt.h"

namespace {

using foldertest::Bytes;
using foldertest::Folder;
using foldertest::Join;
using testsupport::FileSizeLimit;
using testsupport::Frozen;

// A RemoteAccess area that converts to Folder("General", 1, 0x98000006).
Bytes RaGeneral() { return Bytes(224).P(4, "General").U8(45, 1).U8(46, 2); }
Bytes GeneralFolder() { return Folder("General", 1, 0x98000006); }
Bytes PreservedFolders() { return Join({foldertest::PreservedA(), foldertest::PreservedB()}); }

class FolderFaults : public foldertest::ConversionTest {
 protected:
  FolderFaults() {
    Put("IM/Folder.Cfg", foldertest::StartFolderCfg());
    Put("RA/Messages.RA", RaGeneral());
  }
};

// Start-up cannot save the preserved folders: the program stops, since a
// later BBS conversion would drop them, and no part of a work file stays.
struct StartUpFault {
  const char* what;
  std::function<std::optional<Frozen>(FolderFaults&)> prepare;
  std::optional<rlim_t> sizeLimit;
  int code;
};

TEST_F(FolderFaults, AStartUpThatCannotSaveThePreservedFoldersStops) {
  const StartUpFault cases[] = {
      {"disk full after the first preserved folder", [](FolderFaults&) { return std::optional<Frozen>(); }, 200, 101},
      {"current folder nobody may write",
       [](FolderFaults& t) { return std::optional<Frozen>(std::in_place, t.dir / "work"); }, std::nullopt, 5},
  };
  for (const StartUpFault& c : cases) {
    std::optional<Frozen> frozen = c.prepare(*this);
    if (frozen && !frozen->held) {
      GTEST_SKIP() << c.what << ": " << Frozen::NotHeld();
    }
    testsupport::Ending e;
    {
      std::optional<FileSizeLimit> limit;
      if (c.sizeLimit) limit.emplace(*c.sizeLimit);
      e = testsupport::RunUntilHalt([&] { folders::SavePreservedFolders(setup); });
    }
    if (frozen) frozen->Thaw();
    EXPECT_TRUE(e.halted) << c.what;
    EXPECT_EQ(e.code, c.code) << c.what << ": " << e.errors;
    EXPECT_NE(e.errors.find("Quillbox.Dat"), std::string::npos) << c.what << ": " << e.errors;
    EXPECT_FALSE(WorkFileExists()) << c.what;
    EXPECT_EQ(FolderCfg(), foldertest::StartFolderCfg().Str()) << c.what;
  }
}

// The folder of Folder.Cfg frozen after start-up: no new file can be made
// beside Folder.Cfg nor renamed over it.
TEST_F(FolderFaults, AFolderFileInAFolderNobodyMayWriteIsNotReplaced) {
  folders::SavePreservedFolders(setup);
  Frozen frozen(dir / "IM");
  if (!frozen.held) GTEST_SKIP() << Frozen::NotHeld();
  folders::ConvertRemoteAccess(setup, status);
  frozen.Thaw();
  EXPECT_EQ(status.lines, (std::vector<std::string>{"failure: Unable to write C:\\IM\\Folder.Cfg!"}));
  EXPECT_EQ(FolderCfg(), foldertest::StartFolderCfg().Str());
  EXPECT_EQ(ImFiles(), std::vector<std::string>{"Folder.Cfg"});
  EXPECT_EQ(WorkFile(), PreservedFolders().Str());
}

// The disk fills up while the preserved folders are appended, after the
// converted areas: the new file goes, Folder.Cfg and the work file stay.
TEST_F(FolderFaults, ADiskThatFillsUpWhileThePreservedFoldersAreAppended) {
  folders::SavePreservedFolders(setup);
  {
    FileSizeLimit limit(122 + 122 + 60);  // the area, one preserved folder, half of the next
    folders::ConvertRemoteAccess(setup, status);
  }
  EXPECT_EQ(status.lines, (std::vector<std::string>{"progress: Remote Access Areas Being Processed Now!",
                                                    "failure: Error writing C:\\IM\\Folder.Cfg."}));
  EXPECT_EQ(FolderCfg(), foldertest::StartFolderCfg().Str());
  EXPECT_EQ(ImFiles(), std::vector<std::string>{"Folder.Cfg"});
  EXPECT_EQ(WorkFile(), PreservedFolders().Str());
}

// The work file changed by someone else between start-up and a BBS
// conversion. One that can still be read gives its folders back; one that
// is there but cannot be read is a failure, never a Folder.Cfg without the
// preserved folders.
TEST_F(FolderFaults, AWorkFileNobodyMayWriteStillGivesThePreservedFoldersBack) {
  folders::SavePreservedFolders(setup);
  Frozen frozen(dir / "work/Quillbox.Dat");
  if (!frozen.held) GTEST_SKIP() << Frozen::NotHeld();
  folders::ConvertRemoteAccess(setup, status);
  frozen.Thaw();
  EXPECT_EQ(status.lines, std::vector<std::string>{"progress: Remote Access Areas Being Processed Now!"});
  EXPECT_EQ(FolderCfg(), Join({GeneralFolder(), PreservedFolders()}).Str());
}

TEST_F(FolderFaults, AWorkFileReplacedByAFolderLeavesFolderCfgAsItWas) {
  folders::SavePreservedFolders(setup);
  std::filesystem::remove(dir / "work/Quillbox.Dat");
  std::filesystem::create_directory(dir / "work/Quillbox.Dat");
  folders::ConvertRemoteAccess(setup, status);
  EXPECT_EQ(status.lines, (std::vector<std::string>{"progress: Remote Access Areas Being Processed Now!",
                                                    "failure: Error reading Quillbox.Dat."}));
  EXPECT_EQ(FolderCfg(), foldertest::StartFolderCfg().Str());
  EXPECT_EQ(ImFiles(), std::vector<std::string>{"Folder.Cfg"});
}

}  // namespace
