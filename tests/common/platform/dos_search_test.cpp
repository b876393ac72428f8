/*
 * Checks the DOS file search and path expansion against real files in temporary trees. The search
 * goes through the current folder and then a list, while expansion depends on the current folder
 * and the drive mapping. Both are state of the whole process, so a test that enters a subfolder
 * moves back to its root before it ends.
 */
#include "common/platform/dos_search.h"

#include <gtest/gtest.h>

#include "bytes/byte_writer.h"
#include "support/temp_dir.h"

namespace {

using testsupport::ScopedEnv;
using testsupport::TempDir;

TEST(DosSearch, CurrentDirectoryFirstThenTheListInOrder) {
  TempDir root;
  std::filesystem::create_directories(root / "work");
  testsupport::WriteFile(root / "a/MakeWild.Dat", "a");
  testsupport::WriteFile(root / "b/MakeWild.Dat", "b");
  std::filesystem::create_directories(root / "c/MakeWild.Dat");  // a folder never counts
  std::filesystem::current_path(root / "work");
  // Only a folder has the name in c, so b wins over a by coming earlier. b's own trailing
  // backslash is not doubled in the result.
  std::string list = root.str() + "/c;" + root.str() + "/b\\;" + root.str() + "/a";
  EXPECT_EQ(platform::FSearch("MakeWild.Dat", list), root.str() + "/b\\MakeWild.Dat");
  testsupport::WriteFile(root / "work/MakeWild.Dat", "here");
  EXPECT_EQ(platform::FSearch("MakeWild.Dat", list), "MakeWild.Dat");
  std::filesystem::current_path(root.path);
}

TEST(DosSearch, HostPathListUsesItsOwnSeparator) {
  const char separator = platform::kHostListSeparator;
  TempDir root;
  testsupport::WriteFile(root / "bin2/MAKEWILD.DAT", "x");
  std::string list = "/nonexistent" + std::string(1, separator) + root.str() + "/bin2";
  // The file is found as MAKEWILD.DAT, but the result keeps the spelling asked for.
  EXPECT_EQ(platform::FSearch("MakeWild.Dat", list, separator), root.str() + "/bin2\\MakeWild.Dat");
  EXPECT_EQ(platform::FSearch("MakeWild.Dat", "/nonexistent", separator), "");
}

TEST(DosSearch, ExpandToDosFormUnderAMappedDrive) {
  TempDir root;
  testsupport::WriteFile(root / "wc/MakeWild.Dat", "x");
  ScopedEnv drive("DOSDRIVE_C", root.str());
  EXPECT_EQ(platform::FExpand("C:\\WC\\MakeWild.Dat"), "C:\\WC\\MAKEWILD.DAT");
  std::filesystem::current_path(root / "wc");
  // From wc, ".." leads to the root, which is C:\, "wc" goes back in and "." drops out.
  EXPECT_EQ(platform::FExpand("..\\wc\\.\\MakeWild.Dat"), "C:\\WC\\MAKEWILD.DAT");
  std::filesystem::current_path(root.path);
}

TEST(DosSearch, ExpandElsewhereGivesTheAbsoluteHostPath) {
  TempDir root;
  testsupport::WriteFile(root / "Wc/MakeWild.Dat", "x");
  ScopedEnv drive("DOSDRIVE_C", nullptr);
  std::filesystem::current_path(root / "Wc");
  // A host path is used whole, however long.
  EXPECT_EQ(platform::FExpand("MakeWild.Dat"), (root / "Wc" / "MakeWild.Dat").string());
  std::filesystem::current_path(root.path);
}

}  // namespace
