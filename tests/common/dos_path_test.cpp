/*
 * Checks how DOS path texts become host paths and back again. Tests with drive letters make a
 * temporary folder, point DOSDRIVE_C at it and then ask HostPath, which swaps the drive for that
 * folder and matches the components against the names really on disk. Later tests go through
 * Rewrite, Reset and Erase, which resolve names in the same way. The folder listings used for
 * matching are kept for a run, so ForgetListings and RunStep decide when outside changes show.
 */
#include "common/platform/dos_path.h"

#include <gtest/gtest.h>

#include "bytes/byte_writer.h"
#include "common/platform/dos_file.h"
#include "common/platform/program.h"
#include "support/temp_dir.h"

namespace {

using testsupport::ScopedEnv;
using testsupport::TempDir;

TEST(DosPath, DriveMapsToItsVariableAndBothSeparatorsFold) {
  TempDir root;
  std::filesystem::create_directories(root / "IM/SYSTEM");
  ScopedEnv drive("DOSDRIVE_C", root.str());
  EXPECT_EQ(*platform::HostPath("C:\\IM\\SYSTEM"), root.str() + "/IM/SYSTEM");
  // A lower-case drive letter, forward slashes and a doubled separator are all accepted; the
  // double one folds to one, while a separator at the end is kept.
  EXPECT_EQ(*platform::HostPath("c:/IM//SYSTEM\\"), root.str() + "/IM/SYSTEM/");
  EXPECT_EQ(*platform::HostPath("C:\\"), root.str() + "/");
}

TEST(DosPath, ComponentsMatchWithoutRegardToCaseExactFirst) {
  TempDir root;
  std::filesystem::create_directories(root / "Im/System");
  testsupport::WriteFile(root / "Im/System/FD.SYS", "x");
  ScopedEnv drive("DOSDRIVE_C", root.str());
  EXPECT_EQ(*platform::HostPath("C:\\IM\\SYSTEM\\fd.sys"), root.str() + "/Im/System/FD.SYS");
  // Exact name wins over a case variant; otherwise the first in byte order.
  testsupport::WriteFile(root / "Im/System/fd.sys", "y");
  EXPECT_EQ(*platform::HostPath("C:\\IM\\SYSTEM\\fd.sys"), root.str() + "/Im/System/fd.sys");
  // Neither file is spelled Fd.Sys, so byte order decides: 'F' is 0x46 and 'f' 0x66, which puts
  // FD.SYS first.
  EXPECT_EQ(*platform::HostPath("C:\\IM\\SYSTEM\\Fd.Sys"), root.str() + "/Im/System/FD.SYS");
  // A missing name keeps its spelling.
  EXPECT_EQ(*platform::HostPath("C:\\IM\\NEW\\Folder.Cfg"), root.str() + "/Im/NEW/Folder.Cfg");
}

TEST(DosPath, UnmappedDriveFailsWithOneHint) {
  ScopedEnv drive("DOSDRIVE_Q", nullptr);
  std::string errors;
  platform::CaptureErrors(&errors);
  EXPECT_FALSE(platform::HostPath("Q:\\X").has_value());
  EXPECT_FALSE(platform::HostPath("Q:\\Y").has_value());
  platform::CaptureErrors(nullptr);
  // This check has to stand beside the next: with no hint at all, find and rfind would both give
  // npos and compare equal.
  EXPECT_NE(errors.find("DOSDRIVE_Q"), std::string::npos);
  EXPECT_EQ(errors.find("DOSDRIVE_Q"), errors.rfind("DOSDRIVE_Q"));  // said once
  platform::DosFile f;
  EXPECT_EQ(platform::Reset(f, "Q:\\X", 1), 2);
}

TEST(DosPath, PathsWithoutDriveAreHostPaths) {
  TempDir dir;
  dir.Enter();
  std::filesystem::create_directories("Sub");
  EXPECT_EQ(*platform::HostPath("sub\\a.txt"), "Sub/a.txt");
  EXPECT_EQ(*platform::HostPath("/tmp"), "/tmp");
  EXPECT_EQ(*platform::HostPath("\\tmp"), "/tmp");
  EXPECT_EQ(*platform::HostPath(""), ".");
}

TEST(DosPath, DosFormUnderAMappedDriveElseTheHostPath) {
  TempDir root;
  std::filesystem::create_directories(root / "wc");
  ScopedEnv drive("DOSDRIVE_C", root.str());
  EXPECT_EQ(platform::DosFormOfHostPath(root.str() + "/wc/MakeWild.Dat"), "C:\\WC\\MAKEWILD.DAT");
  EXPECT_EQ(platform::DosFormOfHostPath(root.str()), "C:\\");
  // No mapped drive covers this path, so it comes back unchanged, without upper-casing or
  // backslashes.
  EXPECT_EQ(platform::DosFormOfHostPath("/usr/Local/x"), "/usr/Local/x");
}

TEST(DosPath, CreatingACaseVariantReplacesTheFile) {
  TempDir dir;
  testsupport::WriteFile(dir / "FOLDER.CFG", "old");
  platform::DosFile f;
  ASSERT_EQ(platform::Rewrite(f, dir.str() + "/Folder.Cfg", 1), 0);
  platform::WriteBytes(f, std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>("new"), 3));
  platform::Close(f);
  EXPECT_EQ(testsupport::ReadFile(dir / "FOLDER.CFG"), "new");
  // One entry shows that Rewrite opened FOLDER.CFG itself and made no Folder.Cfg beside it.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path), std::filesystem::directory_iterator()), 1);
  // A name without a variant is created as the program spells it.
  ASSERT_EQ(platform::Rewrite(f, dir.str() + "/IntrMail.TCF", 1), 0);
  platform::Close(f);
  EXPECT_TRUE(std::filesystem::exists(dir / "IntrMail.TCF"));
}

// The case-blind search reads each folder once per run: the program's own
// creates and removals are seen at once, another program's from the next
// run or watch step on.
TEST(DosPath, FolderListingsLastARunAndFollowTheProgramsOwnChanges) {
  TempDir root;
  std::filesystem::create_directories(root / "Im/System");
  testsupport::WriteFile(root / "Im/System/FD.SYS", "x");
  ScopedEnv drive("DOSDRIVE_C", root.str());
  const std::string sys = root.str() + "/Im/System/";
  platform::ForgetListings();  // as a run starts
  EXPECT_EQ(*platform::HostPath("C:\\IM\\SYSTEM\\fd.sys"), sys + "FD.SYS");
  platform::DosFile f;
  ASSERT_EQ(platform::Rewrite(f, "C:\\IM\\SYSTEM\\LastCall.IM", 1), 0);
  platform::Close(f);
  EXPECT_EQ(*platform::HostPath("C:\\IM\\SYSTEM\\LASTCALL.IM"), sys + "LastCall.IM");
  ASSERT_EQ(platform::Erase("C:\\IM\\SYSTEM\\lastcall.im"), 0);
  // With the file gone no variant is left to match, so the answer takes the caller's capitals
  // again.
  EXPECT_EQ(*platform::HostPath("C:\\IM\\SYSTEM\\LASTCALL.IM"), sys + "LASTCALL.IM");
  testsupport::WriteFile(root / "Im/System/MAILER.001", "x");  // by another program
  // WriteFile goes past the platform layer, so the kept listing lacks this name until RunStep
  // starts a new step.
  platform::RunStep([&] { EXPECT_EQ(*platform::HostPath("C:\\IM\\SYSTEM\\Mailer.001"), sys + "MAILER.001"); });
}

}  // namespace
