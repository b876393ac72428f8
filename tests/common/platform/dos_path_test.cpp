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

TEST(DosPath, DriveMapsToItsVariableAndBothSeparatorsFold) {
  TempDir root;
  std::filesystem::create_directories(root / "IM/SYSTEM");
  ScopedEnv drive("DOSDRIVE_C", root.str());
  EXPECT_EQ(*platform::HostPath("C:\\IM\\SYSTEM"), root.str() + "/IM/SYSTEM");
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
  EXPECT_NE(errors.find("DOSDRIVE_Q"), std::string::npos);
  EXPECT_EQ(errors.find("DOSDRIVE_Q"), errors.rfind("DOSDRIVE_Q"));  // said once
  platform::DosFile f;
  EXPECT_EQ(platform::OpenFile(f, "Q:\\X", 1, platform::kModeReadWrite), 2);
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
  EXPECT_EQ(platform::DosFormOfHostPath("/usr/Local/x"), "/usr/Local/x");
}

TEST(DosPath, CreatingACaseVariantReplacesTheFile) {
  TempDir dir;
  testsupport::WriteFile(dir / "FOLDER.CFG", "old");
  platform::DosFile f;
  ASSERT_EQ(platform::Rewrite(f, dir.str() + "/Folder.Cfg", 1), 0);
  platform::WriteBytesOrHalt(f, std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>("new"), 3));
  platform::CloseOrHalt(f);
  EXPECT_EQ(testsupport::ReadFile(dir / "FOLDER.CFG"), "new");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path), std::filesystem::directory_iterator()), 1);
  // A name without a variant is created as DOS stores it.
  ASSERT_EQ(platform::Rewrite(f, dir.str() + "/IntrMail.TCF", 1), 0);
  platform::CloseOrHalt(f);
  EXPECT_TRUE(std::filesystem::exists(dir / "INTRMAIL.TCF"));
}

// Every way a file is created spells it alike: a name no entry has under
// any spelling in upper case, an existing spelling kept, the exact one
// first; the folders on the way as they are on disk.
TEST(DosPath, ANewFileTakesTheSpellingDosGivesIt) {
  struct Case {
    const char* what;
    bool present;                     // the name is there under some spelling
    std::vector<std::string> before;  // files below the drive, "old" in each
    const char* dosName;
    const char* written;              // the entry that holds "new" after
    std::vector<std::string> after;   // every file below IM afterwards
  };
  const Case cases[] = {
      {"new file", false, {}, "C:\\IM\\Folder.Cfg", "IM/FOLDER.CFG", {"IM/FOLDER.CFG"}},
      {"present in another case", true, {"IM/folder.cfg"}, "C:\\IM\\Folder.Cfg", "IM/folder.cfg", {"IM/folder.cfg"}},
      {"present in two cases", true, {"IM/FOLDER.CFG", "IM/Folder.Cfg"}, "C:\\IM\\Folder.Cfg", "IM/Folder.Cfg",
       {"IM/FOLDER.CFG", "IM/Folder.Cfg"}},
      {"new file in a folder spelt otherwise", false, {"Im/x"}, "C:\\IM\\Folder.Cfg", "Im/FOLDER.CFG", {"Im/FOLDER.CFG", "Im/x"}},
      {"new name with a lower-case extension only", false, {}, "C:\\IM\\MODEM.log", "IM/MODEM.LOG", {"IM/MODEM.LOG"}},
  };
  enum Way { kRewrite, kBeside, kCreateNew };
  for (Way way : {kRewrite, kBeside, kCreateNew}) {
    for (const Case& c : cases) {
      if (way == kCreateNew && c.present) continue;  // it never goes over an existing entry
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
      EXPECT_EQ(after, c.after);
      EXPECT_EQ(testsupport::ReadFile(root / c.written), "new");
    }
  }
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
  for (const Case& k : cases) EXPECT_EQ(*platform::HostPath(k.dos), k.host) << k.dos;
  // Without a drive the path is the host's, ".." included.
  EXPECT_EQ(*platform::HostPath((root / "drive/IM/../x").string()), (root / "drive/IM/../x").string());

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
  testsupport::WriteFile(dir / "CON", "a host file named like a device");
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
  EXPECT_EQ(names, std::vector<std::string>{"CON"});
  EXPECT_EQ(testsupport::ReadFile(dir / "CON"), "a host file named like a device");
}

}  // namespace
