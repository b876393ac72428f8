// The host calls under a record file on Windows: a HANDLE read and written
// at an offset of each call's own (OVERLAPPED), as the POSIX build reads
// with pread, and LockFileEx for the runs' turns.
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <algorithm>

#include "common/platform/dos_error.h"
#include "common/platform/host_file_io.h"
#include "common/platform/win32/wide_text.h"

namespace platform {
namespace {

constexpr DWORD kLargestTransfer = 1u << 30;

// Windows locks are mandatory: a lock on the file's bytes would refuse
// the mailer's and the BBS's reads while a run holds it. Runs take turns
// on one byte at the top of the offsets instead, where no file has data,
// so only the runs that ask for the lock wait for it.
constexpr DWORD kLockOffsetHigh = 0x7FFFFFFF;
constexpr DWORD kLockOffsetLow = 0xFFFFFFFE;

HANDLE Handle(HostFd fd) { return reinterpret_cast<HANDLE>(fd); }

OVERLAPPED At(std::uint64_t offset) {
  OVERLAPPED at{};
  at.Offset = static_cast<DWORD>(offset);
  at.OffsetHigh = static_cast<DWORD>(offset >> 32);
  return at;
}

OVERLAPPED LockByte() {
  OVERLAPPED at{};
  at.Offset = kLockOffsetLow;
  at.OffsetHigh = kLockOffsetHigh;
  return at;
}

}  // namespace

bool HostFdOpen(HostFd fd) { return fd != -1; }

bool ReadHostAt(HostFd fd, std::span<std::uint8_t> into, std::uint64_t offset, std::size_t& got, int& err) {
  OVERLAPPED at = At(offset);
  DWORD n = 0;
  if (ReadFile(Handle(fd), into.data(), static_cast<DWORD>(std::min<std::size_t>(into.size(), kLargestTransfer)), &n,
               &at)) {
    got = n;
    return true;
  }
  const DWORD readErr = GetLastError();
  if (readErr == ERROR_HANDLE_EOF) {
    got = 0;
    return true;
  }
  err = DosErrorFromWin32(readErr);
  return false;
}

bool WriteHostAt(HostFd fd, std::span<const std::uint8_t> bytes, std::uint64_t offset, std::size_t& wrote,
                 int& err) {
  OVERLAPPED at = At(offset);
  DWORD n = 0;
  const auto size = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), kLargestTransfer));
  if (!WriteFile(Handle(fd), bytes.data(), size, &n, &at)) {
    err = DosErrorFromWin32(GetLastError(), true);
    return false;
  }
  wrote = n;
  return true;
}

bool CutHost(HostFd fd, std::uint64_t size, int& err) {
  LARGE_INTEGER to{};
  to.QuadPart = static_cast<LONGLONG>(size);
  if (SetFilePointerEx(Handle(fd), to, nullptr, FILE_BEGIN) && SetEndOfFile(Handle(fd))) return true;
  err = DosErrorFromWin32(GetLastError(), true);
  return false;
}

// Windows gives up a closed handle's locks only in its own time: the lock
// a run took is given up before the close.
bool CloseHost(HostFd fd, bool writable, int& hostErr) {
  HANDLE h = Handle(fd);
  if (writable) {
    OVERLAPPED at = LockByte();
    UnlockFileEx(h, 0, 1, 0, &at);  // refused when no lock is held: nothing to give up
  }
  if (CloseHandle(h)) return true;
  hostErr = static_cast<int>(GetLastError());
  return false;
}

int CloseErrorOf(int hostErr) { return DosErrorFromWin32(static_cast<DWORD>(hostErr), true); }

SizeAndTime OpenedSizeAndTime(const HostFile& opened) { return {opened.st.size, opened.st.mtime}; }

int SizeAndTimeNow(HostFd fd, SizeAndTime& now) {
  HostStat st;
  if (!StatHandle(fd, st)) {
    // The null device has no size: it reads as an empty file.
    if (GetFileType(Handle(fd)) == FILE_TYPE_DISK) return DosErrorFromWin32(GetLastError());
    st = {};
  }
  now = {st.size, st.mtime};
  return kOk;
}

LockTry TryLockHost(HostFd fd) {
  OVERLAPPED at = LockByte();
  if (LockFileEx(Handle(fd), LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &at)) return LockTry::kTaken;
  const DWORD err = GetLastError();
  return err == ERROR_LOCK_VIOLATION || err == ERROR_IO_PENDING ? LockTry::kHeld : LockTry::kNoLocks;
}

void PauseMs(int ms) { Sleep(static_cast<DWORD>(ms)); }

void RemoveHostFile(const std::string& host) { DeleteFileW(win32::Utf16Of(host).c_str()); }

int OpenForRewrite(const std::string& host, HostFile& out) {
  if (int err = OpenOrCreateRegularHost(host, out); err != 0) return OpenErrorOf(err, host, /*creating=*/true);
  return kOk;
}

}  // namespace platform
