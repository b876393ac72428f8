// Several conversions in one run: the folders preserved at start-up come
// back after every BBS conversion, exactly once.
#include <gtest/gtest.h>

#include "quillbox/conversion_fixture.h"

namespace {

using quillboxtest::Bytes;
using quillboxtest::Convert;
using quillboxtest::Folder;
using quillboxtest::Join;

Bytes RaArea(std::string_view name) {
  Bytes r(224, 0x00);
  r.P(4, name).U8(45, 1).U8(46, 2);
  return r;
}
Bytes SbbsArea(std::string_view name) {
  Bytes r(70, 0x00);
  r.P(0, name).U8(44, 3).U8(45, 2);
  return r;
}

class ConversionRuns : public quillboxtest::ConversionTest {
 public:
  Bytes preserved = Join({quillboxtest::PreservedA(), quillboxtest::PreservedB()});

  ConversionRuns() {
    Put("IM/Folder.Cfg", quillboxtest::StartFolderCfg());
    Put("RA/Messages.RA", Join({RaArea("General"), RaArea("Fido")}));
    Put("SBBS/Boards.BBS", Join({SbbsArea("Local")}));
    // A tosser whose special folders lack the replaced bit (board 0).
    Bytes setupGe(6144, 0);
    setupGe.U8(0, 2);
    Put("GE/Setup.GE", setupGe);
    Put("GE/AreaFile.GE", Bytes(6, 0).U16(0, 6).U16(2, 256));
    Put("GE/AreaFile.GEX", Bytes());
    Bytes fm(2048, 0);
    fm.U8(1, 0x5E);
    Put("FMAIL/FMail.CFG", fm);
    Put("FMAIL/FMail.AR", Bytes());
    quillbox::SavePreservedFolders(setup);
  }
  Bytes RaFolders() { return Join({Folder("General", 1, 0x98000006), Folder("Fido", 2, 0x98000006)}); }
  Bytes SbbsFolders() { return Folder("Local", 1, 0x90000006); }
};

TEST_F(ConversionRuns, TwoBbsConversionsHoldThePreservedFoldersOnce) {
  Convert(quillbox::ConvertRemoteAccess, setup, status);
  EXPECT_EQ(FolderCfg(), Join({RaFolders(), preserved}).Str());
  Convert(quillbox::ConvertSuperBbs, setup, status);
  EXPECT_EQ(FolderCfg(), Join({SbbsFolders(), preserved}).Str());
  Convert(quillbox::ConvertRemoteAccess, setup, status);
  EXPECT_EQ(FolderCfg(), Join({RaFolders(), preserved}).Str());
  EXPECT_EQ(WorkFile(), preserved.Str());
}

TEST_F(ConversionRuns, ATosserConversionThenABbsConversionBringsThePreservedFoldersBack) {
  const std::size_t geSpecials = 5, fmSpecials = 3;
  Convert(quillbox::ConvertGEcho, setup, status);
  EXPECT_EQ(FolderCfg().size(), geSpecials * 122);  // no preserved folders after a tosser
  Convert(quillbox::ConvertSuperBbs, setup, status);
  EXPECT_EQ(FolderCfg(), Join({SbbsFolders(), preserved}).Str());
  Convert(quillbox::ConvertFMail, setup, status);
  EXPECT_EQ(FolderCfg().size(), fmSpecials * 122);
  Convert(quillbox::ConvertRemoteAccess, setup, status);
  EXPECT_EQ(FolderCfg(), Join({RaFolders(), preserved}).Str());
  EXPECT_EQ(status.lines, (std::vector<std::string>{
                              "progress: GEcho Areas Being Processed Now!",
                              "progress: SuperBBS Areas Being Processed Now!",
                              "progress: FMail Areas Being Processed Now!",
                              "progress: Remote Access Areas Being Processed Now!",
                          }));
}

// The work file gone since start-up saved folders in it (another run in
// the same folder ended, say): rewriting Folder.Cfg without them would lose
// them, so the conversion fails and Folder.Cfg stays as it was.
TEST_F(ConversionRuns, AWorkFileGoneSinceStartUpLeavesFolderCfgAsItWas) {
  quillbox::DiscardWorkFile(setup);
  Convert(quillbox::ConvertRemoteAccess, setup, status);
  EXPECT_EQ(FolderCfg(), quillboxtest::StartFolderCfg().Str());
  EXPECT_EQ(status.lines, (std::vector<std::string>{"progress: Remote Access Areas Being Processed Now!",
                                                    "failure: Error reading Quillbox.Dat."}));
}

}  // namespace
