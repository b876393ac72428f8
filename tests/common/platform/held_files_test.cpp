// Files another Windows program holds: what its sharing lets through, and
// the replace of a file it keeps open. Also what is no file on a disk.
#include <fcntl.h>
#include <windows.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "bytes/byte_writer.h"
#include "common/platform/dos_error.h"
#include "common/platform/dos_file.h"
#include "common/platform/file_replace.h"
#include "common/platform/host_open.h"
#include "support/run_until_halt.h"
#include "support/temp_dir.h"

namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;
using testsupport::TempDir;

std::span<const std::uint8_t> AsBytes(std::string_view s) {
  return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}

std::ptrdiff_t Entries(const TempDir& dir) {
  return std::distance(std::filesystem::directory_iterator(dir.path), std::filesystem::directory_iterator());
}

// Another program's handle on a file, opened with its own sharing.
struct Holder {
  HANDLE h = INVALID_HANDLE_VALUE;
  Holder(const std::filesystem::path& path, DWORD access, DWORD share) {
    h = CreateFileW(path.c_str(), access, share, nullptr, OPEN_EXISTING, 0, nullptr);
  }
  ~Holder() { Close(); }
  Holder(const Holder&) = delete;
  Holder& operator=(const Holder&) = delete;
  void Close() {
    if (h != INVALID_HANDLE_VALUE) CloseHandle(h);
    h = INVALID_HANDLE_VALUE;
  }
};

TEST(HeldFiles, AnOpenGetsWhatTheHoldersSharingLetsThrough) {
  TempDir dir;
  testsupport::WriteFile(dir / "LastCall.IM", "call");
  const std::string name = dir.str() + "\\LastCall.IM";
  struct Case {
    const char* holder;
    DWORD share;
    int readOnly, readWrite;  // what OpenFile returns in each mode
  } cases[] = {
      {"shares nothing", 0, 5, 5},
      {"shares reading", FILE_SHARE_READ, 0, 5},
      {"shares reading and writing, as a C runtime's fopen", FILE_SHARE_READ | FILE_SHARE_WRITE, 0, 0},
  };
  for (const Case& c : cases) {
    Holder holder(dir / "LastCall.IM", GENERIC_READ | GENERIC_WRITE, c.share);
    ASSERT_NE(holder.h, INVALID_HANDLE_VALUE) << c.holder;
    platform::DosFile f;
    EXPECT_EQ(platform::OpenFile(f, name, 1, platform::kModeReadOnly), c.readOnly) << c.holder;
    EXPECT_EQ(platform::OpenFile(f, name, 1, platform::kModeReadWrite), c.readWrite) << c.holder;
  }
  // Once the holder is gone, every mode opens.
  platform::DosFile f;
  EXPECT_EQ(platform::OpenFile(f, name, 1, platform::kModeReadWrite), 0);
}

TEST(HeldFiles, OurOpenLetsTheOtherProgramsInWhileItLasts) {
  // The mailer opens the file after us, and may even remove or rename it.
  TempDir dir;
  testsupport::WriteFile(dir / "Inbound.HIS", "history");
  platform::DosFile f;
  ASSERT_EQ(platform::OpenFile(f, dir.str() + "\\Inbound.HIS", 1, platform::kModeReadWrite), 0);
  Holder other(dir / "Inbound.HIS", GENERIC_READ | GENERIC_WRITE | DELETE, FILE_SHARE_READ | FILE_SHARE_WRITE);
  EXPECT_NE(other.h, INVALID_HANDLE_VALUE);
}

TEST(HeldFiles, PipesDevicesAndFoldersAreNoFiles) {
  TempDir dir;
  const std::wstring pipeName = L"\\\\.\\pipe\\sidecar-test-" + std::to_wstring(GetCurrentProcessId());
  HANDLE pipe = CreateNamedPipeW(pipeName.c_str(), PIPE_ACCESS_DUPLEX, PIPE_TYPE_BYTE, 1, 512, 512, 0, nullptr);
  ASSERT_NE(pipe, INVALID_HANDLE_VALUE);
  std::string pipePath;
  for (wchar_t c : pipeName) pipePath += static_cast<char>(c);
  // The null device by its device path, and as the name in a folder that
  // Windows takes for it too; a pipe, free and then taken; a folder.
  for (const std::string& host : {std::string("\\\\.\\NUL"), dir.str() + "\\NUL", pipePath, pipePath, dir.str()}) {
    platform::HostFile opened;
    const int err = platform::OpenRegularHost(host, O_RDONLY, opened);
    EXPECT_NE(err, 0) << host;
    EXPECT_EQ(platform::OpenErrorOf(err, host), 5) << host << " " << err;
    EXPECT_EQ(opened.fd, -1) << host;
  }
  CloseHandle(pipe);
}

TEST(HeldFiles, NulReadsEmptyAndTakesEveryWriteTheOtherDevicesAreRefused) {
  TempDir dir;
  platform::DosFile f;
  ASSERT_EQ(platform::OpenFile(f, dir.str() + "\\NUL", 1, platform::kModeReadWrite), 0);
  EXPECT_EQ(platform::FileSizeOrHalt(f), 0u);
  std::uint8_t byte = 0;
  EXPECT_EQ(platform::ReadUpToOrHalt(f, std::span<std::uint8_t>(&byte, 1)), 0u);
  EXPECT_EQ(platform::TryWrite(f, AsBytes("taken")), 0);
  platform::CloseOrHalt(f);
  ASSERT_EQ(platform::Rewrite(f, dir.str() + "\\nul.txt", 1), 0);
  platform::WriteBytesOrHalt(f, AsBytes("gone"));
  platform::CloseOrHalt(f);
  for (const char* device : {"\\COM1", "\\CON", "\\LPT1.TXT", "\\AUX"})
    EXPECT_EQ(platform::OpenFile(f, dir.str() + device, 1, platform::kModeReadOnly), 5) << device;
  EXPECT_EQ(Entries(dir), 0);
}

// DOSBox or the mailer holding the target without sharing its deletion
// keeps it from being replaced: the commit waits about 2 s for it, then
// fails with the target as it was and no new file left over.
TEST(HeldFiles, AReplaceWaitsForTheHolderThenFailsCleanly) {
  TempDir dir;
  testsupport::WriteFile(dir / "Folder.Cfg", "old");
  Holder holder(dir / "Folder.Cfg", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE);
  ASSERT_NE(holder.h, INVALID_HANDLE_VALUE);
  platform::DosFile f;
  ASSERT_EQ(platform::RewriteBeside(f, dir.str() + "\\Folder.Cfg", 1), 0);
  platform::WriteBytesOrHalt(f, AsBytes("new contents"));
  const auto start = Clock::now();
  const int err = platform::CommitFile(f);
  const auto waited = Clock::now() - start;
  EXPECT_EQ(err, 5);
  EXPECT_FALSE(platform::HostReason(err).empty());  // the system's words go on the program's failure line
  EXPECT_GE(waited, milliseconds(1900));
  EXPECT_LT(waited, milliseconds(4000));
  EXPECT_FALSE(platform::IsOpen(f));
  holder.Close();
  EXPECT_EQ(testsupport::ReadFile(dir / "Folder.Cfg"), "old");
  EXPECT_EQ(Entries(dir), 1);
}

TEST(HeldFiles, AReplaceIsDoneOnceTheHolderLetsGoWithinTheWait) {
  TempDir dir;
  testsupport::WriteFile(dir / "IntrMail.TCF", "old");
  Holder holder(dir / "IntrMail.TCF", GENERIC_READ, FILE_SHARE_READ);
  ASSERT_NE(holder.h, INVALID_HANDLE_VALUE);
  platform::DosFile f;
  ASSERT_EQ(platform::RewriteBeside(f, dir.str() + "\\IntrMail.TCF", 1), 0);
  platform::WriteBytesOrHalt(f, AsBytes("new export"));
  std::thread letGo([&] {
    std::this_thread::sleep_for(milliseconds(400));
    holder.Close();
  });
  const auto start = Clock::now();
  const int err = platform::CommitFile(f);
  const auto waited = Clock::now() - start;
  letGo.join();
  EXPECT_EQ(err, 0);
  EXPECT_GE(waited, milliseconds(350));
  EXPECT_LT(waited, milliseconds(1900));
  EXPECT_EQ(testsupport::ReadFile(dir / "IntrMail.TCF"), "new export");
  EXPECT_EQ(Entries(dir), 1);
}

TEST(HeldFiles, AFolderOrAReplacedTargetThatIsNoFileIsNotWaitedFor) {
  TempDir dir;
  std::filesystem::create_directories(dir / "Folder.Cfg");
  platform::DosFile f;
  const auto start = Clock::now();
  EXPECT_EQ(platform::RewriteBeside(f, dir.str() + "\\Folder.Cfg", 1), 5);
  EXPECT_LT(Clock::now() - start, milliseconds(500));
  EXPECT_EQ(Entries(dir), 1);
}

TEST(HeldFiles, AReplacedFileStaysHiddenOrSystem) {
  TempDir dir;
  testsupport::WriteFile(dir / "Folder.Cfg", "old");
  const std::wstring target = (dir / "Folder.Cfg").wstring();
  const DWORD kept = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM;
  ASSERT_TRUE(SetFileAttributesW(target.c_str(), kept));
  if ((GetFileAttributesW(target.c_str()) & kept) != kept) GTEST_SKIP() << "this file system keeps no hidden or system mark";
  platform::DosFile f;
  ASSERT_EQ(platform::RewriteBeside(f, dir.str() + "\\Folder.Cfg", 1), 0);
  platform::WriteBytesOrHalt(f, AsBytes("new"));
  ASSERT_EQ(platform::CommitFile(f), 0);
  EXPECT_EQ(testsupport::ReadFile(dir / "Folder.Cfg"), "new");
  EXPECT_EQ(GetFileAttributesW(target.c_str()) & kept, kept);
}

// A new file left by a run that is gone goes with the next replace; one
// whose process still runs stays.
TEST(HeldFiles, LeftoversOfGoneRunsAreRemoved) {
  TempDir dir;
  testsupport::WriteFile(dir / "Folder.Cfg", "old");
  // Process ids 1 and 3 are never given on Windows (they are multiples of 4).
  testsupport::WriteFile(dir / ".00001~ABCDE", "left by a gone run");
  testsupport::WriteFile(dir / ".Folder.Cfg.new-3-XXXXXX", "left by an older version");
  std::string self = ".";
  for (DWORD pid = GetCurrentProcessId(), i = 0; i < 5; ++i, pid /= 36) self.insert(1, 1, "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ"[pid % 36]);
  self += "~ZZZZZ";
  testsupport::WriteFile(dir / self, "ours");
  platform::DosFile f;
  ASSERT_EQ(platform::RewriteBeside(f, dir.str() + "\\Folder.Cfg", 1), 0);
  platform::DiscardFile(f);
  EXPECT_FALSE(std::filesystem::exists(dir / ".00001~ABCDE"));
  EXPECT_FALSE(std::filesystem::exists(dir / ".Folder.Cfg.new-3-XXXXXX"));
  EXPECT_TRUE(std::filesystem::exists(dir / self));
  EXPECT_EQ(Entries(dir), 2);
}

TEST(HeldFiles, TheSystemsWordsAreTheReasonOfARunTimeError) {
  struct Case {
    DWORD err;
    bool writing;
    const char* line;  // the line up to the reason
  } cases[] = {
      {ERROR_DISK_FULL, true, "Runtime error 101: disk write error writing X ("},
      {ERROR_SHARING_VIOLATION, false, "Runtime error 5: file access denied writing X ("},
      {ERROR_CRC, false, "Runtime error 100: disk read error writing X ("},
  };
  for (const Case& c : cases) {
    testsupport::Ending e = testsupport::RunUntilHalt(
        [&] { platform::RunError(platform::DosErrorFromWin32(c.err, c.writing), "writing X"); });
    const std::string line = c.line;
    ASSERT_EQ(e.errors.substr(0, line.size()), line) << c.err;
    // The reason itself, trimmed of the system's closing period and line end.
    ASSERT_GE(e.errors.size(), line.size() + 4) << c.err;
    EXPECT_EQ(e.errors.substr(e.errors.size() - 2), ")\n") << c.err;
    const char last = e.errors[e.errors.size() - 3];
    EXPECT_NE(last, '.') << e.errors;
    EXPECT_NE(last, ' ') << e.errors;
    EXPECT_EQ(e.errors.find('\r'), std::string::npos) << e.errors;
  }
}

}  // namespace
