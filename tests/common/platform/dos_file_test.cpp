/*
 * Checks record files as the programs use them: opening by mode and record size, buffered reads,
 * seeks and writes, replacing a file, locking, and the errors that come out. Some calls return a
 * DOS error number; those ending in OrHalt stop the program on failure, which RunUntilHalt
 * catches. A replacement runs RewriteBeside, then writes, then CommitFile. Until the commit the
 * target keeps its old contents, and DiscardFile, the end of the DosFile, RemoveUncommittedFiles
 * or a stop signal takes the new file away.
 */
#include "common/platform/dos_file.h"
#include "common/platform/file_replace.h"
#include "common/platform/stop_signals.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <thread>
#include <vector>

#include "bytes/byte_writer.h"
#include "common/platform/dos_error.h"
#include "common/platform/dos_time.h"
#include "support/run_until_halt.h"
#include "support/temp_dir.h"

namespace {

using testsupport::Bytes;
using testsupport::TempDir;

// The result only points at the characters, so they must outlive it; string literals do. The
// closing zero of a literal is not counted.
std::span<const std::uint8_t> AsBytes(std::string_view s) {
  return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}

#ifdef _WIN32
bool RunningAsRoot() { return false; }  // permission bits stop every account
#else
// Root is not held back by permission bits, so a refused open can't be expected of it.
bool RunningAsRoot() { return geteuid() == 0; }
#endif

// No one may write the file (on Windows: its read-only attribute).
void MakeReadOnly(const std::filesystem::path& path) {
  using std::filesystem::perms;
  std::filesystem::permissions(path, perms::owner_read | perms::group_read | perms::others_read);
}

TEST(DosFile, RecordsReadWriteSeekAndWholeRecordSize) {
  TempDir dir;
  testsupport::WriteFile(dir / "r.dat", "AAAABBBBCC");  // two records and a partial one
  platform::DosFile f;
  // Sizes and positions count in records of 4 bytes: the 10 bytes make 10 / 4 = 2 whole records,
  // and seeking to 1 means byte 4.
  ASSERT_EQ(platform::OpenFile(f, dir.str() + "/r.dat", 4, platform::kModeReadWrite), 0);
  EXPECT_EQ(platform::FileSizeOrHalt(f), 2u);
  std::uint8_t rec[4];
  platform::SeekOrHalt(f, 1);
  platform::ReadOrHalt(f, rec);
  EXPECT_EQ(std::string(rec, rec + 4), "BBBB");
  EXPECT_FALSE(platform::TryReadOrHalt(f, rec));  // a partial record is no record
  platform::SeekOrHalt(f, 0);
  // Reads fill a buffer ahead of the program's position, so a write has to land at the position
  // the program sees, here byte 0.
  platform::WriteBytesOrHalt(f, AsBytes("XXXX"));
  platform::ReadOrHalt(f, rec);  // the write left the position at record 1
  EXPECT_EQ(std::string(rec, rec + 4), "BBBB");
  platform::CloseOrHalt(f);
  EXPECT_EQ(testsupport::ReadFile(dir / "r.dat"), "XXXXBBBBCC");
}

TEST(DosFile, ReadPastTheEndIsRuntimeError100) {
  TempDir dir;
  testsupport::WriteFile(dir / "short.dat", "AB");
  platform::DosFile f;
  ASSERT_EQ(platform::OpenFile(f, dir.str() + "/short.dat", 4, platform::kModeReadWrite), 0);
  // Two bytes cannot fill a record of 4. TryReadOrHalt would answer false here; ReadOrHalt treats
  // the same shortage as a failure.
  auto e = testsupport::RunUntilHalt([&] {
    std::uint8_t rec[4];
    platform::ReadOrHalt(f, rec);
  });
  EXPECT_TRUE(e.halted);
  EXPECT_EQ(e.code, 100);
  EXPECT_EQ(e.errors, "Runtime error 100: disk read error reading " + dir.str() + "/short.dat\n");
}

TEST(DosFile, OpenErrorsAreReturnedNotStopped) {
  TempDir dir;
  platform::DosFile f;
  EXPECT_EQ(platform::OpenFile(f, dir.str() + "/none.dat", 1, platform::kModeReadWrite), 2);
  EXPECT_EQ(platform::OpenFile(f, dir.str() + "/nodir/none.dat", 1, platform::kModeReadWrite), 3);
  EXPECT_EQ(platform::OpenFile(f, dir.str(), 1, platform::kModeReadWrite), 5);  // a folder is no file
}

TEST(DosFile, OpenModes) {
  TempDir dir;
  testsupport::WriteFile(dir / "ro.dat", "data");
  MakeReadOnly(dir / "ro.dat");
  platform::DosFile f;
  // Read only, deny none: a file the user may only read opens.
  ASSERT_EQ(platform::OpenFile(f, dir.str() + "/ro.dat", 1, platform::kModeReadOnly), 0);
  // The refusal comes from the mode, so root gets it as well.
  EXPECT_EQ(platform::TryWrite(f, AsBytes("x")), 5);
  platform::CloseOrHalt(f);
  if (!RunningAsRoot()) {
    EXPECT_EQ(platform::OpenFile(f, dir.str() + "/ro.dat", 1, platform::kModeReadWrite), 5);
  }

  // The mode given to the open is the one it opens in.
  ASSERT_EQ(platform::OpenFile(f, dir.str() + "/ro.dat", 1, platform::kModeReadOnly), 0);
  EXPECT_FALSE(f.writable);
}

TEST(DosFile, ReadsAreBufferedAcrossRecords) {
  TempDir dir;
  Bytes b;
  for (int i = 0; i < 5000; ++i) b.U16(static_cast<std::size_t>(i) * 2, static_cast<std::uint16_t>(i));
  testsupport::WriteFile(dir / "n.dat", b);
  platform::DosFile f;
  ASSERT_EQ(platform::OpenFile(f, dir.str() + "/n.dat", 2, platform::kModeReadWrite), 0);
  int count = 0;
  std::uint8_t rec[2];
  while (platform::TryReadOrHalt(f, rec)) {
    // The low byte comes first, as U16 wrote it. A record lost or repeated where the buffer is
    // refilled would break the count from there on.
    ASSERT_EQ(rec[0] | (rec[1] << 8), count);
    ++count;
  }
  EXPECT_EQ(count, 5000);
}

// The read buffer grows without zeroing: bytes already in its room stay as
// they were, while a size with a value still gets that value.
TEST(DosFile, ReadBufferGrowsWithoutZeroing) {
  std::vector<std::uint8_t, platform::UninitializedAllocator<std::uint8_t>> buffer(4096, 0xAB);
  // Shrinking to 0 keeps the storage, so growing to 4096 again fits into it, and the old 0xAB
  // bytes show that nothing was cleared.
  buffer.resize(0);
  buffer.resize(4096);
  EXPECT_EQ(std::count(buffer.begin(), buffer.end(), 0xAB), 4096);
  buffer.resize(8192, 0x5A);
  EXPECT_EQ(std::count(buffer.begin() + 4096, buffer.end(), 0x5A), 4096);
}

TEST(DosFile, ReadUpToReportsWhatArrived) {
  TempDir dir;
  testsupport::WriteFile(dir / "b.dat", "12345");
  platform::DosFile f;
  ASSERT_EQ(platform::OpenFile(f, dir.str() + "/b.dat", 1, platform::kModeReadWrite), 0);
  std::uint8_t buf[10];
  EXPECT_EQ(platform::ReadUpToOrHalt(f, buf), 5u);
  EXPECT_EQ(platform::ReadUpToOrHalt(f, buf), 0u);
  // Two bytes are left after position 3, so a request for 3 fails as a whole, while ReadUpToOrHalt
  // would have handed over the 2.
  platform::SeekOrHalt(f, 3);
  EXPECT_FALSE(platform::TryReadOrHalt(f, std::span<std::uint8_t>(buf, 3)));
}

TEST(DosFile, NewFileBesideIsRenamedOverTheTargetKeepingNameAndPermissions) {
  TempDir dir;
  testsupport::WriteFile(dir / "FOLDER.CFG", "old");
#ifndef _WIN32
  // A mode other than the usual 0644 of a new file shows later that the permissions were carried
  // over.
  chmod((dir / "FOLDER.CFG").c_str(), 0640);
#endif
  platform::DosFile f;
  ASSERT_EQ(platform::RewriteBeside(f, dir.str() + "/Folder.Cfg", 1), 0);
  platform::WriteBytesOrHalt(f, AsBytes("new contents"));
  EXPECT_EQ(testsupport::ReadFile(dir / "FOLDER.CFG"), "old");  // untouched until committed
  ASSERT_EQ(platform::CommitFile(f), 0);
  EXPECT_EQ(testsupport::ReadFile(dir / "FOLDER.CFG"), "new contents");
  EXPECT_EQ(std::filesystem::directory_iterator(dir.path)->path().filename(), "FOLDER.CFG");
#ifndef _WIN32
  struct stat st {};
  stat((dir / "FOLDER.CFG").c_str(), &st);
  EXPECT_EQ(st.st_mode & 0777, 0640u);
#endif
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path), std::filesystem::directory_iterator()), 1);
}

TEST(DosFile, DiscardedNewFileLeavesTheTargetAndNoTrace) {
  TempDir dir;
  testsupport::WriteFile(dir / "Folder.Cfg", "old");
  {
    platform::DosFile f;
    ASSERT_EQ(platform::RewriteBeside(f, dir.str() + "/Folder.Cfg", 1), 0);
    platform::WriteBytesOrHalt(f, AsBytes("half"));
    platform::DiscardFile(f);
  }
  {
    platform::DosFile f;  // dropped without a commit
    // Nothing is called after this, so removing the new file is left to the destructor at the end
    // of the block.
    ASSERT_EQ(platform::RewriteBeside(f, dir.str() + "/Folder.Cfg", 1), 0);
  }
  EXPECT_EQ(testsupport::ReadFile(dir / "Folder.Cfg"), "old");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path), std::filesystem::directory_iterator()), 1);
}

TEST(DosFile, StampIsTheModificationTimeInLocalTime) {
  TempDir dir;
  testsupport::ScopedEnv tz("TZ", "UTC");
  tzset();
  testsupport::WriteFile(dir / "s.dat", "x");
  // 15 June 1993 14:30:23 UTC: seconds are kept in 2-second steps.
  const std::chrono::sys_seconds written{std::chrono::seconds{740154623}};
  std::filesystem::last_write_time(dir / "s.dat", std::chrono::file_clock::from_sys(written));
  platform::DosFile f;
  ASSERT_EQ(platform::OpenFile(f, dir.str() + "/s.dat", 1, platform::kModeReadWrite), 0);
  std::uint32_t stamp = platform::FileStampOrHalt(f);
  // The upper half packs the date: years since 1980 from bit 9, the month from bit 5, then the
  // day. 1993 gives 13.
  EXPECT_EQ(stamp >> 16, (13u << 9) | (6u << 5) | 15u);
  // The lower half packs the time: hours from bit 11, minutes from bit 5, then seconds halved, so
  // 23 becomes 11.
  EXPECT_EQ(stamp & 0xFFFF, (14u << 11) | (30u << 5) | 11u);
  testsupport::ScopedEnv tz2("TZ", "CET-1CEST,M3.5.0,M10.5.0/3");  // summer time: two hours ahead
  tzset();
  // The zone is applied at each call, so the same open file now gives 14 + 2 = 16 hours.
  EXPECT_EQ((platform::FileStampOrHalt(f) & 0xFFFF) >> 11, 16u);
}

TEST(DosFile, EraseRemovesAFile) {
  TempDir dir;
  testsupport::WriteFile(dir / "Quillbox.Dat", "x");
  EXPECT_EQ(platform::Erase(dir.str() + "/QUILLBOX.DAT"), 0);
  EXPECT_FALSE(std::filesystem::exists(dir / "Quillbox.Dat"));
  EXPECT_EQ(platform::Erase(dir.str() + "/QUILLBOX.DAT"), 2);
}

}  // namespace

namespace {

TEST(DosFile, UncommittedNewFilesAreRemovedWhenTheProgramEnds) {
  testsupport::TempDir dir;
  testsupport::WriteFile(dir / "IntrMail.TCF", "old");
  platform::DosFile f;
  ASSERT_EQ(platform::RewriteBeside(f, dir.str() + "/IntrMail.TCF", 1), 0);
  platform::WriteBytesOrHalt(f, AsBytes("half an export"));
  // No DosFile is passed: the platform layer itself keeps track of new files not yet committed, as
  // a program's ending needs.
  platform::RemoveUncommittedFiles();
#ifdef _WIN32
  // Windows may keep a removed file's name until its last handle closes,
  // as the ending program's handles do.
  CloseHandle(reinterpret_cast<HANDLE>(f.fd));
  // With no handle and no new path, the destructor of f has nothing left to close or remove.
  f.fd = -1;
  f.newHostPath.clear();
#endif
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path), std::filesystem::directory_iterator()), 1);
  EXPECT_EQ(testsupport::ReadFile(dir / "IntrMail.TCF"), "old");
}

}  // namespace

namespace {

TEST(DosFile, NewFileBesideRefusesAReadOnlyTargetAndFollowsALink) {
  testsupport::TempDir dir;
  testsupport::WriteFile(dir / "IntrMail.TCF", "kept");
  MakeReadOnly(dir / "IntrMail.TCF");
  platform::DosFile f;
  // The refusal comes before a byte is written. It can't be left to the rename, which on POSIX
  // asks for rights to the folder and not to the file it replaces.
  EXPECT_EQ(platform::RewriteBeside(f, dir.str() + "/IntrMail.TCF", 1), 5);
  EXPECT_EQ(testsupport::ReadFile(dir / "IntrMail.TCF"), "kept");

  std::filesystem::create_directories(dir / "real");
  testsupport::WriteFile(dir / "real/Folder.Cfg", "old");
  std::error_code linkError;
  std::filesystem::create_symlink(dir / "real/Folder.Cfg", dir / "Folder.Cfg", linkError);
  if (linkError) GTEST_SKIP() << "needs a symbolic link, which this system does not let the test make";
  // The new file has to replace what the link points at; renamed over the link, it would leave a
  // plain file there and the real one unchanged.
  ASSERT_EQ(platform::RewriteBeside(f, dir.str() + "/Folder.Cfg", 1), 0);
  platform::WriteBytesOrHalt(f, AsBytes("new"));
  ASSERT_EQ(platform::CommitFile(f), 0);
  EXPECT_TRUE(std::filesystem::is_symlink(dir / "Folder.Cfg"));
  EXPECT_EQ(testsupport::ReadFile(dir / "real/Folder.Cfg"), "new");
}

}  // namespace

namespace {

TEST(DosFile, NewFileBesideKeepsTheOwnerAndGroupOfTheTarget) {
#ifdef _WIN32
  GTEST_SKIP() << "needs a file's owner and group by number, which Windows does not have";
#else
  if (geteuid() != 0) GTEST_SKIP() << "only root may give a file to another owner";
  testsupport::TempDir dir;
  testsupport::WriteFile(dir / "Folder.Cfg", "old");
  // A file made by root would belong to root, so this owner and group can be found again only if
  // the rewrite or the commit carries them over.
  ASSERT_EQ(chown((dir / "Folder.Cfg").c_str(), 65534, 65534), 0);
  chmod((dir / "Folder.Cfg").c_str(), 0600);
  platform::DosFile f;
  ASSERT_EQ(platform::RewriteBeside(f, dir.str() + "/Folder.Cfg", 1), 0);
  platform::WriteBytesOrHalt(f, AsBytes("new"));
  ASSERT_EQ(platform::CommitFile(f), 0);
  struct stat st {};
  stat((dir / "Folder.Cfg").c_str(), &st);
  EXPECT_EQ(st.st_uid, 65534u);
  EXPECT_EQ(st.st_gid, 65534u);
  EXPECT_EQ(st.st_mode & 07777, 0600u);
#endif
}

}  // namespace

namespace {

// Ctrl-C or a kill halfway through leaves the old file and nothing else.
TEST(DosFile, AnInterruptedRunLeavesNoNewFileBehind) {
#ifdef _WIN32
  GTEST_SKIP() << "needs fork and signals, which Windows does not have";
#else
  testsupport::TempDir dir;
  testsupport::WriteFile(dir / "IntrMail.TCF", "old");
  for (int sig : {SIGINT, SIGTERM}) {
    pid_t pid = fork();
    if (pid == 0) {
      platform::InstallStopHandlers();  // as a program's start does
      platform::DosFile f;
      // The child leaves by _exit, which runs no destructors, so it cannot remove the folder that
      // the parent still checks.
      if (platform::RewriteBeside(f, dir.str() + "/IntrMail.TCF", 1) != 0) _exit(9);
      platform::WriteBytesOrHalt(f, AsBytes("half an export"));
      std::raise(sig);
      _exit(0);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    // Reaching either _exit would count as a normal end. The handler must clean up and then let
    // the signal kill the process, so that its parent sees the true cause.
    ASSERT_TRUE(WIFSIGNALED(status)) << sig;
    EXPECT_EQ(WTERMSIG(status), sig);
    EXPECT_EQ(testsupport::ReadFile(dir / "IntrMail.TCF"), "old");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path), std::filesystem::directory_iterator()), 1);
  }
#endif
}

}  // namespace

namespace {

// The run-time error stop names the host's reason where the DOS number
// stands for a host error, and only that failure's: a later read past the
// end of a file, which the host never failed, names none.
TEST(DosFile, ARunTimeErrorNamesTheHostsReasonOfThatFailureOnly) {
  struct Case {
    int err;
    bool writing;
    std::string line;
  } cases[] = {
      {ENOSPC, true, "Runtime error 101: disk write error writing X (" + std::string(std::strerror(ENOSPC)) + ")\n"},
      {EIO, false, "Runtime error 100: disk read error writing X (" + std::string(std::strerror(EIO)) + ")\n"},
      {EACCES, true, "Runtime error 5: file access denied writing X (" + std::string(std::strerror(EACCES)) + ")\n"},
  };
  for (const Case& c : cases) {
    testsupport::Ending e = testsupport::RunUntilHalt([&] {
      platform::RunError(platform::DosErrorFromErrno(c.err, c.writing), "writing X");
    });
    EXPECT_EQ(e.errors, c.line);
  }
  TempDir dir;
  testsupport::WriteFile(dir / "EMPTY.DAT", "");
  platform::DosFile f;
  ASSERT_EQ(platform::OpenFile(f, dir.str() + "/EMPTY.DAT", 1, platform::kModeReadWrite), 0);
  // This leaves a host reason behind. The read below merely meets the end of an empty file, so its
  // message must carry no reason in brackets.
  platform::DosErrorFromErrno(EIO);  // a failure the program handled itself
  std::uint8_t byte = 0;
  testsupport::Ending e = testsupport::RunUntilHalt([&] { platform::ReadOrHalt(f, std::span<std::uint8_t>(&byte, 1)); });
  EXPECT_EQ(e.code, 100);
  EXPECT_EQ(e.errors, "Runtime error 100: disk read error reading " + dir.str() + "/EMPTY.DAT\n");
}

}  // namespace

namespace {

// Runs take turns on a locked file, the next one waiting for the lock;
// another program that reads or writes it meanwhile (the mailer, the BBS)
// is never kept out.
TEST(DosFile, ALockMakesTheNextLockWaitButKeepsNoOtherProgramOut) {
  TempDir dir;
  testsupport::WriteFile(dir / "LastCall.IM", "call");
  const std::string name = dir.str() + "/LastCall.IM";
  platform::DosFile first;
  ASSERT_EQ(platform::ResetLocked(first, name, 4), 0);
  {
    platform::DosFile mailer;
    // A plain open does not ask for the lock, so it goes through while first still holds it.
    ASSERT_EQ(platform::OpenFile(mailer, name, 4, platform::kModeReadWrite), 0);
    std::uint8_t rec[4];
    platform::ReadOrHalt(mailer, rec);
    EXPECT_EQ(std::string(rec, rec + 4), "call");
    platform::WriteBytesOrHalt(mailer, AsBytes("next"));
    platform::CloseOrHalt(mailer);
  }
  std::thread letGo([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    platform::CloseOrHalt(first);
  });
  const auto start = std::chrono::steady_clock::now();
  platform::DosFile second;
  // Both opens are in one process, so the lock has to belong to the open file: a POSIX fcntl
  // record lock belongs to the process and would not make this call wait.
  const int err = platform::ResetLocked(second, name, 4);
  const auto waited = std::chrono::steady_clock::now() - start;
  letGo.join();
  EXPECT_EQ(err, 0);
  // The 300 ms sleep may have begun before start was taken, hence the lower limit of 250.
  EXPECT_GE(waited, std::chrono::milliseconds(250));
  EXPECT_LT(waited, std::chrono::milliseconds(5000));
  // The mailer read record 0 and wrote record 1, so 4 bytes became 8 and 8 / 4 = 2.
  EXPECT_EQ(platform::FileSizeOrHalt(second), 2u);  // what the lock's holder left, seen once the lock is ours
}

}  // namespace
