// Record files: the buffered reads, the record views and the writes, on
// the host calls of host_file_io.h.
#include "common/platform/dos_file.h"

#include <fcntl.h>

#include <algorithm>
#include <cstring>
#include <ctime>
#include <string>

#include "common/platform/dos_error.h"
#include "common/platform/dos_path.h"
#include "common/platform/dos_time.h"
#include "common/platform/halt.h"
#include "common/platform/host_file_io.h"
#include "common/platform/host_open.h"
#include "common/platform/stop_signals.h"

namespace platform {
namespace {

constexpr std::size_t kBufferSize = 128 * 1024;
constexpr std::size_t kSmallestFill = 4 * 1024;
constexpr int kLockWaitMs = 10'000;

// What the open's look at the file found serves until the handle writes.
void Know(DosFile& f, const SizeAndTime& st) {
  f.statKnown = true;
  f.knownSize = st.size;
  f.knownMtime = st.mtime;
}

void Restat(DosFile& f) {
  if (f.statKnown) return;
  SizeAndTime st;
  if (int err = SizeAndTimeNow(f.fd, st); err != kOk) RunError(err, "reading " + f.name);
  Know(f, st);
}

std::uint64_t HostSize(DosFile& f) {
  Restat(f);
  return f.knownSize;
}

void RequireOpen(const DosFile& f) {
  if (!HostFdOpen(f.fd)) RunError(kFileNotOpen, f.name.empty() ? std::string() : "on " + f.name);
}

void DropBuffer(DosFile& f) { f.bufferLength = 0; }

// Cuts the file at the current position (DOS Truncate). 0 or the DOS error.
int Truncate(DosFile& f) {
  if (!HostFdOpen(f.fd)) return kFileNotOpen;
  if (!f.writable) return kAccessDenied;
  DropBuffer(f);
  f.statKnown = false;
  if (int err = kOk; !CutHost(f.fd, f.pos, err)) return err;
  return kOk;
}

void RemoveNewFile(DosFile& f) {
  if (f.newHostPath.empty()) return;
  RemoveHostFile(f.newHostPath);
  ForgetNewFile(f.newHostPath);
  f.newHostPath.clear();
}

}  // namespace

void Release(DosFile& f) {
  if (HostFdOpen(f.fd)) {
    int hostErr = 0;
    (void)CloseHost(f.fd, f.writable, hostErr);
  }
  f.fd = -1;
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

bool IsOpen(const DosFile& f) { return HostFdOpen(f.fd); }

int OpenFile(DosFile& f, std::string_view name, std::uint32_t recordSize, std::uint8_t mode) {
  Release(f);
  int access = mode & 0x07;
  HostFile opened;
  int err = OpenByName(name, access == 0 ? O_RDONLY : access == 1 ? O_WRONLY : O_RDWR, opened);
  if (err != kOk) return err;
  Adopt(f, opened.fd, name, recordSize, access != 0);
  Know(f, OpenedSizeAndTime(opened));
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
    const LockTry tried = TryLockHost(f.fd);
    if (tried == LockTry::kTaken) {
      f.statKnown = false;
      return kOk;
    }
    if (tried == LockTry::kNoLocks) return kOk;
    PauseMs(2);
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
  if (int err = OpenForRewrite(*host, opened); err != kOk) return err;
  // Emptied only once known to be a regular file.
  if (int err = kOk; !CutHost(opened.fd, 0, err)) {
    int hostErr = 0;
    (void)CloseHost(opened.fd, /*writable=*/false, hostErr);
    return err;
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
    std::size_t n = 0;
    if (int err = kOk; !ReadHostAt(f.fd, f.buffer, f.pos, n, err)) {
      f.bufferLength = 0;
      return err == kAccessDenied ? kAccessDenied : kDiskReadError;
    }
    f.bufferStart = f.pos;
    f.bufferLength = n;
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
  if (!HostFdOpen(f.fd)) return kFileNotOpen;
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
    std::size_t n = 0;
    // The read's error is kept for the host's reason on the line.
    if (int err = kOk; !ReadHostAt(f.fd, f.buffer, f.pos, n, err)) RunError(kDiskReadError, "reading " + f.name);
    f.bufferStart = f.pos;
    f.bufferLength = n;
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
  if (!HostFdOpen(f.fd)) return kFileNotOpen;
  if (!f.writable) return kAccessDenied;
  DropBuffer(f);
  f.statKnown = false;
  std::size_t done = 0;
  while (done < bytes.size()) {
    std::size_t n = 0;
    if (int err = kOk; !WriteHostAt(f.fd, bytes.subspan(done), f.pos, n, err)) return err;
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
  if (!HostFdOpen(f.fd)) RunError(kFileNotOpen, f.name.empty() ? std::string() : "on " + f.name);
  int hostErr = 0;
  const bool closed = CloseHost(f.fd, f.writable, hostErr);
  f.fd = -1;
  RemoveNewFile(f);
  if (!closed && f.writable) RunError(CloseErrorOf(hostErr), "writing " + f.name);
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

}  // namespace platform
