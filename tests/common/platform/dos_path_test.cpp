#include "common/platform/dos_path.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <vector>

#include "bytes/byte_writer.h"
#include "common/platform/dos_file.h"
#include "common/platform/file_replace.h"
#include "common/platform/host_open.h"
#include "common/platform/program.h"
#include "support/temp_dir.h"

namespace {

using testsupport::ScopedEnv;
using testsupport::TempDir;

// A host path written with "/", in the host's own separators.
std::string Native(std::string path) {
#ifdef _WIN32
  std::replace(path.begin(), path.end(), '/', '\\');
#endif
  return path;
}

[[maybe_unused]] constexpr const char* kNeedsCaseDistinctNames =
    "needs case-distinct names on a case-sensitive disk, which Windows does not have";

TEST(DosPath, DriveMapsToItsVariableAndBothSeparatorsFold) {
  TempDir root;
  std::filesystem::create_directories(root / "IM/SYSTEM");
  ScopedEnv drive("DOSDRIVE_C", root.str());
  EXPECT_EQ(*platform::HostPath("C:\\IM\\SYSTEM"), Native(root.str() + "/IM/SYSTEM"));
  EXPECT_EQ(*platform::HostPath("c:/IM//SYSTEM\\"), Native(root.str() + "/IM/SYSTEM/"));
  EXPECT_EQ(*platform::HostPath("C:\\"), Native(root.str() + "/"));
}

TEST(DosPath, ComponentsMatchWithoutRegardToCaseExactFirst) {
#ifdef _WIN32
  GTEST_SKIP() << kNeedsCaseDistinctNames;
#endif
  TempDir root;
  std::filesystem::create_directories(root / "Im/System");
  testsupport::WriteFile(root / "Im/System/FD.SYS", "x");
  ScopedEnv drive("DOSDRIVE_C", root.str());
  EXPECT_EQ(*platform::HostPath("C:\\IM\\SYSTEM\\fd.sys"), root.str() + "/Im/System/FD.SYS");
  // Exact name wins over a case variant; otherwise the first in byte order.
  testsupport::WriteFile(root / "Im/System/fd.sys", "y");
  EXPECT_EQ(*platform::HostPath("C:\\IM\\SYSTEM\\fd.sys"), root.str() + "/Im/System/fd.sys");
  EXPECT_EQ(*platform::HostPath("C:\\IM\\SYSTEM\\Fd.Sys"), root.str() + "/Im/System/FD.SYS");
  // A missing name keeps its spelling.
  EXPECT_EQ(*platform::HostPath("C:\\IM\\NEW\\Folder.Cfg"), root.str() + "/Im/NEW/Folder.Cfg");
}

// On Windows such a drive is Windows' own (dos_path_windows_test.cpp).
#ifndef _WIN32
TEST(DosPath, UnmappedDriveFailsWithOneHint) {
  ScopedEnv drive("DOSDRIVE_Q", nullptr);
  std::string errors;
  platform::CaptureErrors(&errors);
  EXPECT_FALSE(platform::HostPath("Q:\\X").has_value());
  EXPECT_FALSE(platform::HostPath("Q:\\Y").has_value());
  platform::CaptureErrors(nullptr);
  EXPECT_NE(errors.find("DOSDRIVE_Q"), std::string::npos);
  EXPECT_EQ(errors.find("DOSDRIVE_Q"), errors.rfind("DOSDRIVE_Q"));  // said once
  platform::DosFile f;
  EXPECT_EQ(platform::OpenFile(f, "Q:\\X", 1, platform::kModeReadWrite), 2);
}
#endif

TEST(DosPath, PathsWithoutDriveAreHostPaths) {
  TempDir dir;
  dir.Enter();
  std::filesystem::create_directories("Sub");
#ifdef _WIN32
  EXPECT_EQ(*platform::HostPath("sub\\a.txt"), "sub\\a.txt");  // Windows finds Sub itself
#else
  EXPECT_EQ(*platform::HostPath("sub\\a.txt"), "Sub/a.txt");
#endif
  EXPECT_EQ(*platform::HostPath("/tmp"), Native("/tmp"));
  EXPECT_EQ(*platform::HostPath("\\tmp"), Native("/tmp"));
  EXPECT_EQ(*platform::HostPath(""), ".");
}

TEST(DosPath, DosFormUnderAMappedDriveElseTheHostPath) {
  TempDir root;
  std::filesystem::create_directories(root / "wc");
  ScopedEnv drive("DOSDRIVE_C", root.str());
  EXPECT_EQ(platform::DosFormOfHostPath(root.str() + "/wc/MakeWild.Dat"), "C:\\WC\\MAKEWILD.DAT");
  EXPECT_EQ(platform::DosFormOfHostPath(root.str()), "C:\\");
  const std::string elsewhere = Native(root.path.parent_path().string() + "/Other/x");
#ifdef _WIN32
  // A path elsewhere on drive C:, whose letter DOSDRIVE_C maps, is given in
  // Windows' literal form, which no mapping reads; one on a drive no
  // variable maps is a Windows path as it stands.
  const bool onC = (elsewhere[0] == 'C' || elsewhere[0] == 'c') && elsewhere[1] == ':';
  EXPECT_EQ(platform::DosFormOfHostPath(elsewhere), onC ? "\\\\?\\" + elsewhere : elsewhere);
  EXPECT_EQ(platform::DosFormOfHostPath("C:\\Sidecar\\quillbox.exe"), "\\\\?\\C:\\Sidecar\\quillbox.exe");
  EXPECT_EQ(platform::DosFormOfHostPath("Q:\\Files\\x"), "Q:\\Files\\x");
#else
  EXPECT_EQ(platform::DosFormOfHostPath(elsewhere), elsewhere);
#endif
}

TEST(DosPath, CreatingACaseVariantReplacesTheFile) {
  TempDir dir;
  testsupport::WriteFile(dir / "FOLDER.CFG", "old");
  platform::DosFile f;
  ASSERT_EQ(platform::Rewrite(f, dir.str() + "/Folder.Cfg", 1), 0);
  platform::WriteBytesOrHalt(f, std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>("new"), 3));
  platform::CloseOrHalt(f);
  EXPECT_EQ(testsupport::ReadFile(dir / "FOLDER.CFG"), "new");
  // A name without a variant is created as DOS stores it.
  ASSERT_EQ(platform::Rewrite(f, dir.str() + "/IntrMail.TCF", 1), 0);
  platform::CloseOrHalt(f);
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(dir.path)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"FOLDER.CFG", "INTRMAIL.TCF"}));
}

// Every way a file is created spells it alike: a name no entry has under
// any spelling in upper case, an existing spelling kept, the exact one
// first; the folders on the way as they are on disk.
TEST(DosPath, ANewFileTakesTheSpellingDosGivesIt) {
  struct Case {
    const char* what;
    bool present;                     // the name is there under some spelling
    bool caseDistinct;                // two entries differ only by case
    std::vector<std::string> before;  // files below the drive, "old" in each
    const char* dosName;
    const char* written;              // the entry that holds "new" after
    std::vector<std::string> after;   // every file below IM afterwards
  };
  const Case cases[] = {
      {"new file", false, false, {}, "C:\\IM\\Folder.Cfg", "IM/FOLDER.CFG", {"IM/FOLDER.CFG"}},
      {"present in another case", true, false, {"IM/folder.cfg"}, "C:\\IM\\Folder.Cfg", "IM/folder.cfg", {"IM/folder.cfg"}},
      {"present in two cases", true, true, {"IM/FOLDER.CFG", "IM/Folder.Cfg"}, "C:\\IM\\Folder.Cfg", "IM/Folder.Cfg",
       {"IM/FOLDER.CFG", "IM/Folder.Cfg"}},
      {"new file in a folder spelt otherwise", false, false, {"Im/x"}, "C:\\IM\\Folder.Cfg", "Im/FOLDER.CFG", {"Im/FOLDER.CFG", "Im/x"}},
      {"new name with a lower-case extension only", false, false, {}, "C:\\IM\\MODEM.log", "IM/MODEM.LOG", {"IM/MODEM.LOG"}},
  };
  enum Way { kRewrite, kBeside, kCreateNew };
  for (Way way : {kRewrite, kBeside, kCreateNew}) {
    for (const Case& c : cases) {
      if (way == kCreateNew && c.present) continue;  // it never goes over an existing entry
#ifdef _WIN32
      if (c.caseDistinct) continue;  // a disk that ignores case holds one of them
#endif
      SCOPED_TRACE(std::string(c.what) + ", way " + std::to_string(way));
      TempDir root;
      ScopedEnv drive("DOSDRIVE_C", root.str());
      std::filesystem::create_directories(root / (std::string(c.written).substr(0, 2)));
      for (const std::string& name : c.before) testsupport::WriteFile(root / name, "old");
      platform::ForgetListings();
      platform::DosFile f;
      const std::span<const std::uint8_t> text(reinterpret_cast<const std::uint8_t*>("new"), 3);
      if (way == kRewrite) {
        ASSERT_EQ(platform::Rewrite(f, c.dosName, 1), 0);
        platform::WriteBytesOrHalt(f, text);
        platform::CloseOrHalt(f);
      } else if (way == kBeside) {
        ASSERT_EQ(platform::RewriteBeside(f, c.dosName, 1), 0);
        platform::WriteBytesOrHalt(f, text);
        ASSERT_EQ(platform::CommitFile(f), 0);
      } else {
        ASSERT_EQ(platform::CreateNewFile(f, c.dosName, 1), 0);
        platform::WriteBytesOrHalt(f, text);
        platform::CloseOrHalt(f);
      }
      std::vector<std::string> after;
      for (const auto& e : std::filesystem::recursive_directory_iterator(root.path))
        if (e.is_regular_file()) after.push_back(std::filesystem::relative(e.path(), root.path).string());
      std::sort(after.begin(), after.end());
      std::vector<std::string> want;
      for (const std::string& name : c.after) want.push_back(Native(name));
      EXPECT_EQ(after, want);
      EXPECT_EQ(testsupport::ReadFile(root / c.written), "new");
    }
  }
}

// The case-blind search reads each folder once per run: the program's own
// creates and removals are seen at once, another program's from the next
// run or watch step on.
TEST(DosPath, FolderListingsLastARunAndFollowTheProgramsOwnChanges) {
#ifdef _WIN32
  GTEST_SKIP() << kNeedsCaseDistinctNames;
#endif
  TempDir root;
  std::filesystem::create_directories(root / "Im/System");
  testsupport::WriteFile(root / "Im/System/FD.SYS", "x");
  ScopedEnv drive("DOSDRIVE_C", root.str());
  const std::string sys = root.str() + "/Im/System/";
  platform::ForgetListings();  // as a run starts
  EXPECT_EQ(*platform::HostPath("C:\\IM\\SYSTEM\\fd.sys"), sys + "FD.SYS");
  platform::DosFile f;
  ASSERT_EQ(platform::Rewrite(f, "C:\\IM\\SYSTEM\\LastCall.IM", 1), 0);
  platform::CloseOrHalt(f);
  EXPECT_EQ(*platform::HostPath("C:\\IM\\SYSTEM\\lastcall.im"), sys + "LASTCALL.IM");
  ASSERT_EQ(platform::Erase("C:\\IM\\SYSTEM\\lastcall.im"), 0);
  EXPECT_EQ(*platform::HostPath("C:\\IM\\SYSTEM\\lastcall.im"), sys + "lastcall.im");
  testsupport::WriteFile(root / "Im/System/MAILER.001", "x");  // by another program
  platform::RunStep([&] { EXPECT_EQ(*platform::HostPath("C:\\IM\\SYSTEM\\Mailer.001"), sys + "MAILER.001"); });
}

}  // namespace

namespace {

// As DOS reads a path: ".." stops at the drive's root, trailing dots go,
// and a device name is never a host entry.
TEST(DosPath, DotsAndDevicesAreReadAsDosReadsThem) {
  TempDir root;
  std::filesystem::create_directories(root / "drive/IM/SYSTEM");
  ScopedEnv drive("DOSDRIVE_C", (root / "drive").string());
  const std::string c = (root / "drive").string();
  struct Case {
    const char* dos;
    std::string host;
  } cases[] = {
      {"C:\\..\\..\\..\\IM\\SYSTEM", c + "/IM/SYSTEM"},
      {"C:\\IM\\..\\..\\SYSTEM\\x", c + "/SYSTEM/x"},
      {"C:..\\IM\\.\\SYSTEM\\", c + "/IM/SYSTEM/"},
      {"C:\\IM\\..", c},
      {"C:\\IM.\\SYSTEM.", c + "/IM/SYSTEM"},
      {"C:\\IM\\SYSTEM\\FD.SYS..", c + "/IM/SYSTEM/FD.SYS"},
      {"C:\\IM\\...", c + "/IM/..."},  // no name left without its dots: kept
  };
  for (const Case& k : cases) EXPECT_EQ(*platform::HostPath(k.dos), Native(k.host)) << k.dos;
  // Without a drive the path is the host's, ".." included.
  root.Enter();
  EXPECT_EQ(*platform::HostPath("drive/IM/../x"), Native("drive/IM/../x"));
#ifndef _WIN32
  EXPECT_EQ(*platform::HostPath((root / "drive/IM/../x").string()), (root / "drive/IM/../x").string());
#endif

  for (const char* name : {"NUL", "nul", "Con.Txt", "AUX", "prn.log", "COM1", "com9.X", "LPT1", "Lpt9.", "C:\\IM\\NUL"})
    EXPECT_FALSE(platform::DeviceOfPath(name).empty()) << name;
  for (const char* name : {"NULL", "COM0", "COM10", "LPT", "CONFIG.SYS", "C:\\NUL\\X", "C:\\IM\\NUL\\", "AUXFILE"})
    EXPECT_EQ(platform::DeviceOfPath(name), "") << name;
}

// NUL takes writes and reads as empty without a host file; the other
// devices are refused as a file that is no regular one; no device name is
// ever removed or counted as an entry, whatever the folder holds.
TEST(DosPath, DeviceNamesAreNeverHostFiles) {
  TempDir dir;
#ifndef _WIN32
  // Windows itself keeps the name for its device.
  testsupport::WriteFile(dir / "CON", "a host file named like a device");
#endif
  const std::string d = dir.str() + "/";
  const std::span<const std::uint8_t> text(reinterpret_cast<const std::uint8_t*>("log"), 3);
  platform::DosFile f;
  ASSERT_EQ(platform::Rewrite(f, d + "nul.log", 1), 0);
  platform::WriteBytesOrHalt(f, text);
  platform::CloseOrHalt(f);
  ASSERT_EQ(platform::RewriteBeside(f, d + "NUL", 1), 0);
  platform::WriteBytesOrHalt(f, text);
  ASSERT_EQ(platform::CommitFile(f), 0);
  ASSERT_EQ(platform::OpenFile(f, d + "NUL", 1, platform::kModeReadWrite), 0);
  EXPECT_EQ(platform::FileSizeOrHalt(f), 0u);
  platform::CloseOrHalt(f);
  for (const char* name : {"CON", "AUX.DAT", "COM1", "LPT2.LOG", "PRN"}) {
    EXPECT_EQ(platform::Rewrite(f, d + name, 1), 5) << name;
    EXPECT_EQ(platform::RewriteBeside(f, d + name, 1), 5) << name;
    EXPECT_EQ(platform::CreateNewFile(f, d + name, 1), 5) << name;
    EXPECT_EQ(platform::OpenFile(f, d + name, 1, platform::kModeReadWrite), 5) << name;
    EXPECT_EQ(platform::Erase(d + name), 5) << name;
    EXPECT_EQ(platform::EraseStale(d + name), 5) << name;
    EXPECT_FALSE(platform::EntryExists(d + name)) << name;
  }
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(dir.path)) names.push_back(e.path().filename().string());
#ifdef _WIN32
  EXPECT_EQ(names, std::vector<std::string>{});
#else
  EXPECT_EQ(names, std::vector<std::string>{"CON"});
  EXPECT_EQ(testsupport::ReadFile(dir / "CON"), "a host file named like a device");
#endif
}

}  // namespace
