// Folder.Cfg and the work file on a failing disk: a disk that fills up, a
// folder nobody may write, a work file changed between start-up and a
// conversion. No folder of the previous Folder.Cfg may be lost.
#include <gtest/gtest.h>

#ifdef _WIN32
#include <windows.h>
#endif

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <system_error>

#include "common/platform/dos_file.h"
#include "common/platform/error_line.h"
#include "quillbox/conversion_fixture.h"
#include "quillbox/converters.h"
#include "quillbox/folder_file.h"
#include "support/fault_support.h"
#include "support/run_until_halt.h"

namespace {

using quillboxtest::Bytes;
using quillboxtest::Convert;
using quillboxtest::Folder;
using quillboxtest::Join;
using testsupport::FileSizeLimit;
using testsupport::Frozen;

// A RemoteAccess area that converts to Folder("General", 1, 0x98000006).
Bytes RaGeneral() { return Bytes(224).P(4, "General").U8(45, 1).U8(46, 2); }
Bytes GeneralFolder() { return Folder("General", 1, 0x98000006); }
Bytes PreservedFolders() { return Join({quillboxtest::PreservedA(), quillboxtest::PreservedB()}); }

class FolderFaults : public quillboxtest::ConversionTest {
 protected:
  FolderFaults() {
    Put("IM/Folder.Cfg", quillboxtest::StartFolderCfg());
    Put("RA/Messages.RA", RaGeneral());
  }
};

// Start-up cannot save the preserved folders: the program stops, since a
// later BBS conversion would drop them, and no part of a work file stays.
struct StartUpFault {
  const char* what;
  std::function<std::optional<Frozen>(FolderFaults&)> prepare;
  std::optional<std::uint64_t> sizeLimit;
  int code;
};

TEST_F(FolderFaults, AStartUpThatCannotSaveThePreservedFoldersStops) {
  const StartUpFault cases[] = {
      {"disk full after the first preserved folder", [](FolderFaults&) { return std::optional<Frozen>(); }, 200, 101},
      {"current folder nobody may write",
       [](FolderFaults& t) { return std::optional<Frozen>(std::in_place, t.dir / "work"); }, std::nullopt, 5},
  };
  for (const StartUpFault& c : cases) {
    if (c.sizeLimit && !FileSizeLimit::kWorks) GTEST_SKIP() << c.what << ": " << FileSizeLimit::kMissing;
    std::optional<Frozen> frozen = c.prepare(*this);
    if (frozen && !frozen->held) {
      GTEST_SKIP() << c.what << ": " << Frozen::NotHeld();
    }
    testsupport::Ending e;
    {
      std::optional<FileSizeLimit> limit;
      if (c.sizeLimit) limit.emplace(*c.sizeLimit);
      e = testsupport::RunUntilHalt([&] { quillbox::SavePreservedFolders(setup); });
    }
    if (frozen) frozen->Thaw();
    EXPECT_TRUE(e.halted) << c.what;
    EXPECT_EQ(e.code, c.code) << c.what << ": " << e.errors;
    EXPECT_NE(e.errors.find("Quillbox.Dat"), std::string::npos) << c.what << ": " << e.errors;
    EXPECT_FALSE(WorkFileExists()) << c.what;
    EXPECT_EQ(FolderCfg(), quillboxtest::StartFolderCfg().Str()) << c.what;
  }
}

// The conversions of both menus on a disk that fails them after start-up:
// the folder of Folder.Cfg frozen (no new file can be made beside
// Folder.Cfg nor renamed over it), or a disk that fills up after the first
// folder (for a BBS among the preserved folders, for a tosser among its
// special folders). The new file goes; Folder.Cfg and the work file stay.
struct Converter {
  const char* what;
  quillbox::Converter convert;
  const char* progress;
};

const Converter kConverters[] = {
    {"RemoteAccess", quillbox::ConvertRemoteAccess, "progress: Remote Access Areas Being Processed Now!"},
    {"FMail", quillbox::ConvertFMail, "progress: FMail Areas Being Processed Now!"},
};

void PutFMailSource(FolderFaults& t) {
  Bytes config(4096, 0x33);
  config.U8(0, 0x77).U8(1, 0x5E).U16(474, 0).U16(476, 0).U16(478, 0);  // revision 0x5E
  config.Z(608, "C:\\FMAIL\\SENT\\", 48).Z(656, "C:\\FMAIL\\NETMAIL\\", 48).Z(992, "C:\\FMAIL\\PERSONAL\\", 48);
  t.Put("FMAIL/FMail.CFG", config);
  t.Put("FMAIL/FMail.AR", Bytes(768, 0x44).U16(80, 1).U8(82, 0).U16(94, 0x0100).Z(129, "ONE", 768 - 129));
}

TEST_F(FolderFaults, AFolderFileInAFolderNobodyMayWriteIsNotReplaced) {
  PutFMailSource(*this);
  quillbox::SavePreservedFolders(setup);
  for (const Converter& c : kConverters) {
    status.lines.clear();
    Frozen frozen(dir / "IM");
    if (!frozen.held) GTEST_SKIP() << Frozen::NotHeld();
    Convert(c.convert, setup, status);
    frozen.Thaw();
    ASSERT_FALSE(status.lines.empty()) << c.what;
    EXPECT_EQ(status.lines.back(), "failure: Unable to write C:\\IM\\Folder.Cfg!") << c.what;
    EXPECT_EQ(FolderCfg(), quillboxtest::StartFolderCfg().Str()) << c.what;
    EXPECT_EQ(ImFiles(), std::vector<std::string>{"Folder.Cfg"}) << c.what;
    EXPECT_EQ(WorkFile(), PreservedFolders().Str()) << c.what;
  }
}

TEST_F(FolderFaults, ADiskThatFillsUpAfterTheFirstFolderLeavesFolderCfgAsItWas) {
  if (!FileSizeLimit::kWorks) GTEST_SKIP() << FileSizeLimit::kMissing;
  PutFMailSource(*this);
  quillbox::SavePreservedFolders(setup);
  for (const Converter& c : kConverters) {
    status.lines.clear();
    {
      FileSizeLimit limit(122 + 60);  // one folder and half of the next
      Convert(c.convert, setup, status);
    }
    EXPECT_EQ(status.lines, (std::vector<std::string>{c.progress, "failure: Error writing C:\\IM\\Folder.Cfg."})) << c.what;
    EXPECT_EQ(FolderCfg(), quillboxtest::StartFolderCfg().Str()) << c.what;
    EXPECT_EQ(ImFiles(), std::vector<std::string>{"Folder.Cfg"}) << c.what;
    EXPECT_EQ(WorkFile(), PreservedFolders().Str()) << c.what;
  }
}

// Many areas, written in several blocks: a disk that fills up in any of
// them, or just before the last byte, still leaves Folder.Cfg as it was.
TEST_F(FolderFaults, ADiskThatFillsUpInALaterBlockLeavesFolderCfgAsItWas) {
  if (!FileSizeLimit::kWorks) GTEST_SKIP() << FileSizeLimit::kMissing;
  constexpr std::size_t kAreas = 1500;  // 183,000 bytes of folders
  Bytes areas;
  for (std::size_t i = 0; i < kAreas; ++i) areas.Append(RaGeneral());
  Put("RA/Messages.RA", areas);
  quillbox::SavePreservedFolders(setup);
  const std::size_t total = (kAreas + 2) * 122;
  const std::size_t block = 65536 / 122 * 122;
  for (std::size_t limit : {block - 1, block, block + 1, 2 * block + 60, total - 1}) {
    status.lines.clear();
    {
      FileSizeLimit sizeLimit(limit);
      Convert(quillbox::ConvertRemoteAccess, setup, status);
    }
    EXPECT_EQ(status.lines, (std::vector<std::string>{"progress: Remote Access Areas Being Processed Now!",
                                                      "failure: Error writing C:\\IM\\Folder.Cfg."}))
        << limit;
    EXPECT_EQ(FolderCfg(), quillboxtest::StartFolderCfg().Str()) << limit;
    EXPECT_EQ(ImFiles(), std::vector<std::string>{"Folder.Cfg"}) << limit;
    EXPECT_EQ(WorkFile(), PreservedFolders().Str()) << limit;
  }
  status.lines.clear();
  Convert(quillbox::ConvertRemoteAccess, setup, status);  // with room for all of it
  EXPECT_EQ(status.lines, std::vector<std::string>{"progress: Remote Access Areas Being Processed Now!"});
  EXPECT_EQ(FolderCfg().size(), total);
}

// Start-up with more preserved folders than one block: a disk that fills
// up in a later block stops it too, with no part of a work file left.
TEST_F(FolderFaults, AStartUpThatCannotSaveALaterBlockStops) {
  if (!FileSizeLimit::kWorks) GTEST_SKIP() << FileSizeLimit::kMissing;
  Bytes cfg;
  for (int i = 0; i < 1200; ++i) cfg.Append(quillboxtest::PreservedA());
  Put("IM/Folder.Cfg", cfg);
  testsupport::Ending e;
  {
    FileSizeLimit limit(65536 + 10);
    e = testsupport::RunUntilHalt([&] { quillbox::SavePreservedFolders(setup); });
  }
  EXPECT_TRUE(e.halted);
  EXPECT_EQ(e.code, 101) << e.errors;
  EXPECT_FALSE(WorkFileExists());
  EXPECT_EQ(FolderCfg(), cfg.Str());
}

// The work file changed by someone else between start-up and a BBS
// conversion. One that can still be read gives its folders back; one that
// is there but cannot be read is a failure, never a Folder.Cfg without the
// preserved folders.
TEST_F(FolderFaults, AWorkFileNobodyMayWriteStillGivesThePreservedFoldersBack) {
  quillbox::SavePreservedFolders(setup);
  Frozen frozen(dir / "work/QUILLBOX.DAT");
  if (!frozen.held) GTEST_SKIP() << Frozen::NotHeld();
  Convert(quillbox::ConvertRemoteAccess, setup, status);
  frozen.Thaw();
  EXPECT_EQ(status.lines, std::vector<std::string>{"progress: Remote Access Areas Being Processed Now!"});
  EXPECT_EQ(FolderCfg(), Join({GeneralFolder(), PreservedFolders()}).Str());
}

TEST_F(FolderFaults, AWorkFileReplacedByAFolderLeavesFolderCfgAsItWas) {
  quillbox::SavePreservedFolders(setup);
  std::filesystem::remove(dir / "work/QUILLBOX.DAT");
  std::filesystem::create_directory(dir / "work/QUILLBOX.DAT");
  Convert(quillbox::ConvertRemoteAccess, setup, status);
  EXPECT_EQ(status.lines, (std::vector<std::string>{"progress: Remote Access Areas Being Processed Now!",
                                                    "failure: Error reading Quillbox.Dat."}));
  EXPECT_EQ(FolderCfg(), quillboxtest::StartFolderCfg().Str());
  EXPECT_EQ(ImFiles(), std::vector<std::string>{"Folder.Cfg"});
}

// Removed or cut short since start-up: the saved folders are missed, not
// silently left out of Folder.Cfg.
TEST_F(FolderFaults, AWorkFileRemovedOrCutShortSinceStartUpLeavesFolderCfgAsItWas) {
  for (bool remove : {true, false}) {
    quillbox::SavePreservedFolders(setup);
    if (remove)
      std::filesystem::remove(dir / "work/QUILLBOX.DAT");
    else
      std::filesystem::resize_file(dir / "work/QUILLBOX.DAT", 122);
    status.lines.clear();
    Convert(quillbox::ConvertRemoteAccess, setup, status);
    EXPECT_EQ(status.lines, (std::vector<std::string>{"progress: Remote Access Areas Being Processed Now!",
                                                      "failure: Error reading Quillbox.Dat."}))
        << remove;
    EXPECT_EQ(FolderCfg(), quillboxtest::StartFolderCfg().Str()) << remove;
  }
}

// A run whose start-up kept no folder has no work file, and needs none.
TEST_F(FolderFaults, NoWorkFileAfterAStartUpThatKeptNoFolderIsNoFailure) {
  Put("IM/Folder.Cfg", Bytes());
  quillbox::SavePreservedFolders(setup);
  Convert(quillbox::ConvertRemoteAccess, setup, status);
  EXPECT_EQ(status.lines, std::vector<std::string>{"progress: Remote Access Areas Being Processed Now!"});
  EXPECT_EQ(FolderCfg(), GeneralFolder().Str());
}

// A write or the replace of Folder.Cfg that fails shows the same status
// line as ever; why it failed goes to standard error, one line for each
// failure. A conversion that succeeds writes nothing there.
class FolderWriteReasons : public FolderFaults {
 protected:
  std::string errors;
  std::string oldName{platform::CommandName()};
  FolderWriteReasons() {
    platform::SetCommandName("quillbox");
    platform::CaptureErrors(&errors);
  }
  ~FolderWriteReasons() override {
    platform::CaptureErrors(nullptr);
    platform::SetCommandName(oldName);
  }
};

const std::vector<std::string> kWriteFailed = {"progress: Remote Access Areas Being Processed Now!",
                                               "failure: Error writing C:\\IM\\Folder.Cfg."};

TEST_F(FolderWriteReasons, ADiskThatFillsUpTellsWhyOnStandardError) {
  if (!FileSizeLimit::kWorks) GTEST_SKIP() << FileSizeLimit::kMissing;
  quillbox::SavePreservedFolders(setup);
  {
    FileSizeLimit limit(122 + 60);
    Convert(quillbox::ConvertRemoteAccess, setup, status);
  }
  EXPECT_EQ(status.lines, kWriteFailed);
  EXPECT_EQ(errors, "quillbox: Error writing C:\\IM\\Folder.Cfg (File too large)\n");
  EXPECT_EQ(FolderCfg(), quillboxtest::StartFolderCfg().Str());
  errors.clear();
  status.lines.clear();
  Convert(quillbox::ConvertRemoteAccess, setup, status);
  EXPECT_EQ(status.lines, std::vector<std::string>{"progress: Remote Access Areas Being Processed Now!"});
  EXPECT_EQ(errors, "");
  EXPECT_EQ(FolderCfg(), Join({GeneralFolder(), PreservedFolders()}).Str());
}

// Folder.Cfg given a second name while the folders were written: the
// replace is refused at the end, and DOS's words say why, as the host
// gives none.
TEST_F(FolderWriteReasons, AReplaceRefusedAtTheEndTellsWhyOnStandardError) {
  platform::DosFile areas;
  ASSERT_EQ(platform::OpenFile(areas, "C:\\RA\\Messages.RA", 224, platform::kModeReadOnly), platform::kOk);
  const quillbox::FolderSource source{
      .progress = "Converting",
      .file = areas,
      .recordSize = 224,
      .folderOf = [this](quillbox::ByteSpan, std::uint64_t) -> std::optional<quillbox::FolderRecord> {
        std::error_code ec;
        std::filesystem::create_hard_link(dir / "IM/Folder.Cfg", dir / "IM/Second.Cfg", ec);
        return std::nullopt;
      },
  };
  const quillbox::Failure failure = quillbox::WriteFolderFile(setup, status, source);
  EXPECT_EQ(failure, "Error writing C:\\IM\\Folder.Cfg.");
  EXPECT_EQ(errors, "quillbox: Error writing C:\\IM\\Folder.Cfg (file access denied)\n");
  EXPECT_EQ(FolderCfg(), quillboxtest::StartFolderCfg().Str());
  EXPECT_EQ(ImFiles(), (std::vector<std::string>{"Folder.Cfg", "Second.Cfg"}));
}

#ifdef _WIN32
// DOSBox or the mailer holding Folder.Cfg without sharing its deletion:
// the replace waits about 2 s for it, then fails, Folder.Cfg as it was,
// and the system's words say why. Once it lets go, the conversion works.
TEST_F(FolderWriteReasons, AFolderCfgAnotherProgramHoldsIsNotReplacedAndTheSystemSaysWhy) {
  quillbox::SavePreservedFolders(setup);
  HANDLE holder = CreateFileW((dir / "IM/Folder.Cfg").c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                              nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(holder, INVALID_HANDLE_VALUE);
  const auto start = std::chrono::steady_clock::now();
  Convert(quillbox::ConvertRemoteAccess, setup, status);
  const auto waited = std::chrono::steady_clock::now() - start;
  CloseHandle(holder);
  EXPECT_GE(waited, std::chrono::milliseconds(1900));
  EXPECT_EQ(status.lines, kWriteFailed);
  const std::string begins = "quillbox: Error writing C:\\IM\\Folder.Cfg (";
  ASSERT_GT(errors.size(), begins.size() + 2) << errors;
  EXPECT_EQ(errors.substr(0, begins.size()), begins) << errors;
  EXPECT_EQ(errors.substr(errors.size() - 2), ")\n") << errors;
  EXPECT_EQ(errors.find('\n'), errors.size() - 1) << errors;
  EXPECT_EQ(FolderCfg(), quillboxtest::StartFolderCfg().Str());
  EXPECT_EQ(ImFiles(), std::vector<std::string>{"Folder.Cfg"});
  errors.clear();
  status.lines.clear();
  Convert(quillbox::ConvertRemoteAccess, setup, status);
  EXPECT_EQ(status.lines, std::vector<std::string>{"progress: Remote Access Areas Being Processed Now!"});
  EXPECT_EQ(errors, "");
  EXPECT_EQ(FolderCfg(), Join({GeneralFolder(), PreservedFolders()}).Str());
}
#endif

}  // namespace
