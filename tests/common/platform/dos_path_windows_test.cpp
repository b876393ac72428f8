// What DOS paths name on Windows beside what they name on POSIX: a drive
// without DOSDRIVE_x is Windows' own, the system finds a name in any case
// and a name on disk keeps its spelling.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <vector>

#include "bytes/byte_writer.h"
#include "common/platform/dos_file.h"
#include "common/platform/dos_path.h"
#include "common/platform/dos_search.h"
#include "common/platform/error_line.h"
#include "common/platform/file_replace.h"
#include "support/temp_dir.h"

namespace {

using testsupport::ScopedEnv;
using testsupport::TempDir;

std::vector<std::string> NamesIn(const std::filesystem::path& dir) {
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(dir)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// The temporary folder's own drive, which no variable maps in these tests.
std::string DriveVariableOf(const TempDir& dir) { return std::string("DOSDRIVE_") + dir.str()[0]; }

TEST(DosPathWindows, ADriveNoVariableMapsIsWindowsOwn) {
  TempDir root;
  ScopedEnv unmapped(DriveVariableOf(root), nullptr);
  testsupport::WriteFile(root / "RA/LastCall.BBS", "caller");
  const std::string dos = root.str() + "\\RA\\LastCall.BBS";
  const std::string fromRoot = root.str().substr(3);  // the folders below the drive's root
  std::string errors;
  platform::CaptureErrors(&errors);
  EXPECT_EQ(*platform::HostPath(dos), dos);
  // ".." stops at the drive's root, trailing dots go: as on a mapped drive.
  EXPECT_EQ(*platform::HostPath(root.str().substr(0, 2) + "\\..\\..\\" + fromRoot + "\\RA.\\LastCall.BBS."), dos);
  EXPECT_EQ(*platform::HostPath(root.str().substr(0, 2) + "\\"), root.str().substr(0, 3));
  platform::CaptureErrors(nullptr);
  EXPECT_EQ(errors, "");  // no hint: the drive needs no variable

  // Its paths are Windows paths: used whole and given as they stand.
  EXPECT_TRUE(platform::IsHostPathText(dos));
  EXPECT_EQ(platform::DosFormOfHostPath(dos), dos);
  EXPECT_EQ(platform::FExpand(dos), dos);
  // Mapped, its paths are DOS texts again, and a host path below the
  // folder has its DOS form, however the variable's case spells the folder.
  std::string lower = root.str();
  for (char& c : lower)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  ScopedEnv mapped(DriveVariableOf(root), lower);
  EXPECT_FALSE(platform::IsHostPathText(dos));
  EXPECT_EQ(platform::DosFormOfHostPath(dos), std::string(1, root.str()[0]) + ":\\RA\\LASTCALL.BBS");
}

TEST(DosPathWindows, NetworkPathsAreHostPathsUsedWhole) {
  ScopedEnv mapped("DOSDRIVE_C", "C:\\");
  for (const char* text : {"\\\\server\\share\\IM\\", "//server/share/IM/", "/IM"})
    EXPECT_TRUE(platform::IsHostPathText(text)) << text;
  for (const char* text : {"C:\\IM\\", "\\IM", "IM\\SYSTEM", ""}) EXPECT_FALSE(platform::IsHostPathText(text)) << text;
  platform::SplitPath split;
  ASSERT_TRUE(platform::SplitDosPath("\\\\server\\share\\IM\\FD.SYS.", split));
  EXPECT_EQ(platform::SpeltPath(split), "\\\\server\\share\\IM\\FD.SYS");
}

// The system finds a name whatever its case, so a path is taken as spelt;
// a file made over a name present in another case keeps that name, and a
// name present under no spelling is made upper-cased.
TEST(DosPathWindows, TheSystemFindsANameAndTheDiskKeepsItsSpelling) {
  TempDir root;
  std::filesystem::create_directories(root / "Im/System");
  testsupport::WriteFile(root / "Im/System/Folder.Cfg", "old");
  ScopedEnv drive("DOSDRIVE_C", root.str());
  platform::ForgetListings();
  EXPECT_EQ(*platform::HostPath("C:\\IM\\SYSTEM\\FOLDER.CFG"), root.str() + "\\IM\\SYSTEM\\FOLDER.CFG");
  EXPECT_EQ(*platform::NewFilePath("C:\\IM\\SYSTEM\\FOLDER.CFG"), root.str() + "\\IM\\SYSTEM\\Folder.Cfg");
  EXPECT_EQ(*platform::NewFilePath("C:\\IM\\SYSTEM\\IntrMail.Tcf"), root.str() + "\\IM\\SYSTEM\\INTRMAIL.TCF");

  platform::DosFile f;
  const std::span<const std::uint8_t> text(reinterpret_cast<const std::uint8_t*>("new"), 3);
  ASSERT_EQ(platform::RewriteBeside(f, "C:\\IM\\SYSTEM\\FOLDER.CFG", 1), 0);
  platform::WriteBytesOrHalt(f, text);
  ASSERT_EQ(platform::CommitFile(f), 0);
  ASSERT_EQ(platform::Rewrite(f, "c:\\im\\system\\intrmail.tcf", 1), 0);
  platform::CloseOrHalt(f);
  EXPECT_EQ(NamesIn(root.path), std::vector<std::string>{"Im"});
  EXPECT_EQ(NamesIn(root / "Im"), std::vector<std::string>{"System"});
  EXPECT_EQ(NamesIn(root / "Im/System"), (std::vector<std::string>{"Folder.Cfg", "INTRMAIL.TCF"}));
  EXPECT_EQ(testsupport::ReadFile(root / "Im/System/Folder.Cfg"), "new");
}

// A device name in any folder, on a mapped drive, on Windows' own drive or
// in a relative path, is the device: NUL takes writes, the others are
// refused, and no file appears.
TEST(DosPathWindows, ADeviceNameAnywhereIsTheDevice) {
  TempDir root;
  std::filesystem::create_directories(root / "IM");
  ScopedEnv unmapped(DriveVariableOf(root), nullptr);
  ScopedEnv drive("DOSDRIVE_Q", root.str());
  root.Enter();
  const std::span<const std::uint8_t> text(reinterpret_cast<const std::uint8_t*>("log"), 3);
  platform::DosFile f;
  for (const std::string& nul : {std::string("Q:\\IM\\nul.log"), root.str() + "\\IM\\NUL", std::string("IM\\Nul.")}) {
    EXPECT_EQ(platform::DeviceOfPath(nul), "NUL") << nul;
    ASSERT_EQ(platform::Rewrite(f, nul, 1), 0) << nul;
    platform::WriteBytesOrHalt(f, text);
    platform::CloseOrHalt(f);
  }
  for (const std::string& name :
       {std::string("Q:\\IM\\Con"), std::string("Q:\\aux.dat"), root.str() + "\\IM\\COM3.LOG", std::string("lpt9"),
        std::string("IM\\prn.txt")}) {
    EXPECT_NE(platform::DeviceOfPath(name), "") << name;
    EXPECT_EQ(platform::Rewrite(f, name, 1), 5) << name;
    EXPECT_EQ(platform::OpenFile(f, name, 1, platform::kModeReadOnly), 5) << name;
    EXPECT_EQ(platform::Erase(name), 5) << name;
  }
  EXPECT_EQ(NamesIn(root.path), std::vector<std::string>{"IM"});
  EXPECT_EQ(NamesIn(root / "IM"), std::vector<std::string>{});
}

}  // namespace
