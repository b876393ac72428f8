// Record files on Windows: a HANDLE read and written at the handle's own
// position, as the POSIX build reads with pread.
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <fcntl.h>

#include <algorithm>
#include <cstring>
#include <ctime>
#include <string>

#include "common/platform/dos_error.h"
#include "common/platform/dos_file.h"
#include "common/platform/dos_path.h"
#include "common/platform/dos_time.h"
#include "common/platform/halt.h"
#include "common/platform/host_open.h"
#include "common/platform/stop_signals.h"
#include "common/platform/win32/wide_text.h"

namespace platform {
namespace {

constexpr std::size_t kBufferSize = 128 * 1024;
constexpr std::size_t kSmallestFill = 4 * 1024;
constexpr DWORD kLargestTransfer = 1u << 30;
constexpr int kLockWaitMs = 10'000;

// Windows locks are mandatory: a lock on the file's bytes would refuse
// the mailer's and the BBS's reads while a run holds it. Runs take turns
// on one byte at the top of the offsets instead, where no file has data,
// so only the runs that ask for the lock wait for it.
constexpr DWORD kLockOffsetHigh = 0x7FFFFFFF;
constexpr DWORD kLockOffsetLow = 0xFFFFFFFE;

HANDLE Handle(const DosFile& f) { return reinterpret_cast<HANDLE>(f.fd); }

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

// Closes the handle, giving up the lock a ResetLocked took (Windows gives
// up a closed handle's locks only in its own time). False when the close
// failed.
bool CloseHostHandle(DosFile& f) {
  HANDLE h = Handle(f);
  f.fd = -1;
  if (f.writable) {
    OVERLAPPED at = LockByte();
    UnlockFileEx(h, 0, 1, 0, &at);  // refused when no lock is held: nothing to give up
  }
  return CloseHandle(h) != 0;
}

void RemoveNewFile(DosFile& f) {
  if (f.newHostPath.empty()) return;
  DeleteFileW(win32::Utf16Of(f.newHostPath).c_str());
  ForgetNewFile(f.newHostPath);
  f.newHostPath.clear();
}

void Know(DosFile& f, const HostStat& st) {
  f.statKnown = true;
  f.knownSize = st.size;
  f.knownMtime = st.mtime;
}

void Restat(DosFile& f) {
  if (f.statKnown) return;
  HostStat st;
  if (!StatHandle(f.fd, st)) {
    // The null device has no size: it reads as an empty file.
    if (GetFileType(Handle(f)) == FILE_TYPE_DISK) RunError(DosErrorFromWin32(GetLastError()), "reading " + f.name);
    st = {};
  }
  Know(f, st);
}

std::uint64_t HostSize(DosFile& f) {
  Restat(f);
  return f.knownSize;
}

void RequireOpen(const DosFile& f) {
  if (f.fd == -1) RunError(kFileNotOpen, f.name.empty() ? std::string() : "on " + f.name);
}

void DropBuffer(DosFile& f) { f.bufferLength = 0; }

// Cuts the file at the current position (DOS Truncate). 0 or the DOS error.
int Truncate(DosFile& f) {
  if (f.fd == -1) return kFileNotOpen;
  if (!f.writable) return kAccessDenied;
  DropBuffer(f);
  f.statKnown = false;
  LARGE_INTEGER to{};
  to.QuadPart = static_cast<LONGLONG>(f.pos);
  if (!SetFilePointerEx(Handle(f), to, nullptr, FILE_BEGIN) || !SetEndOfFile(Handle(f)))
    return DosErrorFromWin32(GetLastError(), true);
  return kOk;
}

// Reads at `offset` without moving what the other reads go by; the bytes
// that came (0 at the end of the file), or -1 with the Win32 error in `err`.
long long ReadAt(const DosFile& f, std::uint8_t* into, std::size_t size, std::uint64_t offset, DWORD& err) {
  OVERLAPPED at = At(offset);
  DWORD n = 0;
  if (ReadFile(Handle(f), into, static_cast<DWORD>(std::min<std::size_t>(size, kLargestTransfer)), &n, &at)) return n;
  err = GetLastError();
  return err == ERROR_HANDLE_EOF ? 0 : -1;
}

}  // namespace

void Release(DosFile& f) {
  if (f.fd != -1) CloseHostHandle(f);
  RemoveNewFile(f);
  f.targetHostPath.clear();
  f.bufferLength = 0;
}

void Adopt(DosFile& f, HostFd fd, std::string_view name, std::uint32_t recordSize, bool writable) {
  Release(f);
  f.fd = fd;
  f.name = std::string(name);
  f.recordSize = recordSize == 0 ? 1 : recordSize;
  f.writable = writable;
  f.pos = 0;
  f.bufferStart = 0;
  f.bufferLength = 0;
  f.statKnown = false;
}

DosFile::DosFile(DosFile&& other) noexcept { *this = std::move(other); }

DosFile& DosFile::operator=(DosFile&& other) noexcept {
  if (this != &other) {
    Release(*this);
    fd = other.fd;
    name = std::move(other.name);
    recordSize = other.recordSize;
    writable = other.writable;
    pos = other.pos;
    buffer = std::move(other.buffer);
    bufferStart = other.bufferStart;
    bufferLength = other.bufferLength;
    newHostPath = std::move(other.newHostPath);
    targetHostPath = std::move(other.targetHostPath);
    statKnown = other.statKnown;
    knownSize = other.knownSize;
    knownMtime = other.knownMtime;
    other.fd = -1;
    other.newHostPath.clear();
    other.targetHostPath.clear();
  }
  return *this;
}

DosFile::~DosFile() { Release(*this); }

bool IsOpen(const DosFile& f) { return f.fd != -1; }

int OpenFile(DosFile& f, std::string_view name, std::uint32_t recordSize, std::uint8_t mode) {
  Release(f);
  int access = mode & 0x07;
  HostFile opened;
  int err = OpenByName(name, access == 0 ? O_RDONLY : access == 1 ? O_WRONLY : O_RDWR, opened);
  if (err != kOk) return err;
  Adopt(f, opened.fd, name, recordSize, access != 0);
  Know(f, opened.st);
  return kOk;
}

int ResetLocked(DosFile& f, std::string_view name, std::uint32_t recordSize) {
  int err = OpenFile(f, name, recordSize, kModeReadWrite);
  if (err != kOk) return err;
  // Another run holding the lock may be changing the file: what the open
  // saw of it is taken again once the lock is ours. The wait is bounded,
  // since anyone who may read the file may hold a lock on it; after that,
  // and on a file system without locks, the file is used unlocked.
  for (int waited = 0; waited < kLockWaitMs; waited += 2) {
    OVERLAPPED at = LockByte();
    if (LockFileEx(Handle(f), LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &at)) {
      f.statKnown = false;
      return kOk;
    }
    if (GetLastError() != ERROR_LOCK_VIOLATION && GetLastError() != ERROR_IO_PENDING) return kOk;
    Sleep(2);
  }
  return kOk;
}

int Rewrite(DosFile& f, std::string_view name, std::uint32_t recordSize) {
  Release(f);
  ForgetHostReason();
  if (std::string device = DeviceOfPath(name); !device.empty()) {
    HostFile opened;
    if (int err = OpenDevice(device, O_RDWR, opened); err != kOk) return err;
    Adopt(f, opened.fd, name, recordSize, true);
    return kOk;
  }
  auto host = NewFilePath(name);
  if (!host) return kFileNotFound;
  HostFile opened;
  if (int err = OpenOrCreateRegularHost(*host, opened); err != 0) return OpenErrorOf(err, *host, /*creating=*/true);
  // Emptied only once known to be a regular file.
  HANDLE h = reinterpret_cast<HANDLE>(opened.fd);
  LARGE_INTEGER start{};
  if (!SetFilePointerEx(h, start, nullptr, FILE_BEGIN) || !SetEndOfFile(h)) {
    const DWORD truncErr = GetLastError();
    CloseHandle(h);
    return DosErrorFromWin32(truncErr, true);
  }
  Adopt(f, opened.fd, name, recordSize, true);
  return kOk;
}

int CreateNewFile(DosFile& f, std::string_view name, std::uint32_t recordSize) {
  Release(f);
  HostFile created;
  int err = CreateNew(name, created);
  if (err != kOk) return err;
  Adopt(f, created.fd, name, recordSize, true);
  return kOk;
}

int EraseStale(std::string_view name) {
  // The name is removed as long as it is a regular file; anything else in
  // its place is left as it is. The file system's names are blind to case,
  // but a name another program still holds may linger a moment.
  if (!DeviceOfPath(name).empty()) return kAccessDenied;  // a device is never a file to remove
  for (int round = 0; round < 64; ++round) {
    auto host = HostPath(name);
    if (!host) return kFileNotFound;
    const std::wstring wide = win32::Utf16Of(*host);
    const DWORD attributes = GetFileAttributesW(wide.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
      const DWORD err = GetLastError();
      // A missing folder on the way leaves no file either.
      return err == ERROR_FILE_NOT_FOUND || err == ERROR_PATH_NOT_FOUND ? kOk : OpenErrorOf(static_cast<int>(err), *host);
    }
    if ((attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DEVICE)) != 0)
      return kAccessDenied;
    if (!DeleteFileW(wide.c_str())) return DosErrorFromWin32(GetLastError(), true);
    ForgetListings();
  }
  return kAccessDenied;
}

void SeekOrHalt(DosFile& f, std::uint64_t record) {
  RequireOpen(f);
  f.pos = record * f.recordSize;
}

std::uint64_t FileSizeOrHalt(DosFile& f) {
  RequireOpen(f);
  return HostSize(f) / f.recordSize;
}

namespace {

// How much one fill of the buffer asks for: 128 KiB, or what the open saw
// of the file from here on when that is less, so a small file is read
// without a large buffer. Bytes the file gained since come with the next
// fill, as the read goes on until the host says the file ends.
std::size_t FillSize(const DosFile& f) {
  if (!f.statKnown) return kBufferSize;
  const std::uint64_t left = f.knownSize > f.pos ? f.knownSize - f.pos : 0;
  return static_cast<std::size_t>(std::clamp<std::uint64_t>(left, kSmallestFill, kBufferSize));
}

// Fills `out` from the buffer and the file; a host read error is returned.
int ReadInto(DosFile& f, std::span<std::uint8_t> out, std::size_t& done) {
  ForgetHostReason();
  done = 0;
  while (done < out.size()) {
    if (f.pos >= f.bufferStart && f.pos < f.bufferStart + f.bufferLength) {
      std::size_t offset = static_cast<std::size_t>(f.pos - f.bufferStart);
      std::size_t n = std::min(f.bufferLength - offset, out.size() - done);
      std::memcpy(out.data() + done, f.buffer.data() + offset, n);
      done += n;
      f.pos += n;
      continue;
    }
    if (std::size_t fill = FillSize(f); f.buffer.size() < fill) f.buffer.resize(fill);
    DWORD err = 0;
    const long long n = ReadAt(f, f.buffer.data(), f.buffer.size(), f.pos, err);
    if (n < 0) {
      f.bufferLength = 0;
      return DosErrorFromWin32(err) == kAccessDenied ? kAccessDenied : kDiskReadError;
    }
    f.bufferStart = f.pos;
    f.bufferLength = static_cast<std::size_t>(n);
    if (n == 0) break;
  }
  return kOk;
}

}  // namespace

std::size_t ReadUpToOrHalt(DosFile& f, std::span<std::uint8_t> out) {
  RequireOpen(f);
  std::size_t done = 0;
  int err = ReadInto(f, out, done);
  if (err != kOk) RunError(err, "reading " + f.name);
  return done;
}

int ReadOrError(DosFile& f, std::span<std::uint8_t> out, bool& whole) {
  whole = false;
  if (f.fd == -1) return kFileNotOpen;
  std::size_t done = 0;
  int err = ReadInto(f, out, done);
  whole = err == kOk && done == out.size();
  return err;
}

std::span<const std::uint8_t> ReadRecordsViewOrHalt(DosFile& f) {
  RequireOpen(f);
  ForgetHostReason();
  for (int attempt = 0; attempt < 2; ++attempt) {
    if (f.pos >= f.bufferStart && f.pos + f.recordSize <= f.bufferStart + f.bufferLength) {
      std::size_t offset = static_cast<std::size_t>(f.pos - f.bufferStart);
      std::size_t whole = (f.bufferLength - offset) / f.recordSize * f.recordSize;
      f.pos += whole;
      return std::span<const std::uint8_t>(f.buffer.data() + offset, whole);
    }
    std::size_t size = std::max<std::size_t>(kBufferSize, f.recordSize);
    if (f.buffer.size() < size) f.buffer.resize(size);
    DWORD err = 0;
    const long long n = ReadAt(f, f.buffer.data(), f.buffer.size(), f.pos, err);
    if (n < 0) {
      DosErrorFromWin32(err);  // for the host's reason on the line
      RunError(kDiskReadError, "reading " + f.name);
    }
    f.bufferStart = f.pos;
    f.bufferLength = static_cast<std::size_t>(n);
  }
  RunError(kDiskReadError, "reading " + f.name);
}

std::span<const std::uint8_t> ReadRecordViewOrHalt(DosFile& f) {
  std::span<const std::uint8_t> records = ReadRecordsViewOrHalt(f);
  f.pos -= records.size() - f.recordSize;  // take one record only
  return records.first(f.recordSize);
}

bool TryReadOrHalt(DosFile& f, std::span<std::uint8_t> out) { return ReadUpToOrHalt(f, out) == out.size(); }

void ReadOrHalt(DosFile& f, std::span<std::uint8_t> record) {
  if (!TryReadOrHalt(f, record)) RunError(kDiskReadError, "reading " + f.name);
}

int TryWrite(DosFile& f, std::span<const std::uint8_t> bytes) {
  ForgetHostReason();
  if (f.fd == -1) return kFileNotOpen;
  if (!f.writable) return kAccessDenied;
  DropBuffer(f);
  f.statKnown = false;
  std::size_t done = 0;
  while (done < bytes.size()) {
    OVERLAPPED at = At(f.pos);
    DWORD n = 0;
    const auto size = static_cast<DWORD>(std::min<std::size_t>(bytes.size() - done, kLargestTransfer));
    if (!WriteFile(Handle(f), bytes.data() + done, size, &n, &at)) return DosErrorFromWin32(GetLastError(), true);
    if (n == 0) return kDiskWriteError;
    done += n;
    f.pos += n;
  }
  return kOk;
}

void WriteBytesOrHalt(DosFile& f, std::span<const std::uint8_t> bytes) {
  int err = TryWrite(f, bytes);
  if (err != kOk) RunError(err == kAccessDenied || err == kFileNotOpen ? err : kDiskWriteError, "writing " + f.name);
}

void CloseOrHalt(DosFile& f) {
  if (f.fd == -1) RunError(kFileNotOpen, f.name.empty() ? std::string() : "on " + f.name);
  const bool closed = CloseHostHandle(f);
  const DWORD err = GetLastError();
  RemoveNewFile(f);
  if (!closed && f.writable) RunError(DosErrorFromWin32(err, true), "writing " + f.name);
}

void WriteWholeOrHalt(DosFile& f, std::span<const std::uint8_t> record) {
  RequireOpen(f);
  const std::uint64_t start = f.pos;
  const std::uint64_t sizeBefore = HostSize(f);
  int err = TryWrite(f, record);
  if (err == kOk) return;
  if (start + record.size() > sizeBefore) {
    f.pos = std::max(start, sizeBefore);
    Truncate(f);
  }
  RunError(err == kAccessDenied || err == kFileNotOpen ? err : kDiskWriteError, "writing " + f.name);
}

std::uint32_t FileStampOrHalt(DosFile& f) {
  RequireOpen(f);
  Restat(f);
  return PackDosStamp(LocalDateTime(static_cast<std::time_t>(f.knownMtime)));
}

int Erase(std::string_view name) {
  if (!DeviceOfPath(name).empty()) return kAccessDenied;
  auto host = HostPath(name);
  if (!host) return kFileNotFound;
  // A folder is refused as access denied, as DeleteFileW refuses it.
  if (!DeleteFileW(win32::Utf16Of(*host).c_str())) return OpenErrorOf(static_cast<int>(GetLastError()), *host);
  ForgetListings();
  return kOk;
}

}  // namespace platform
