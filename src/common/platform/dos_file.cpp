#include "platform/dos_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <iterator>
#include <string>

#include "platform/dos_error.h"
#include "platform/dos_path.h"
#include "platform/dos_time.h"
#include "platform/host_open.h"
#include "platform/program.h"

namespace platform {
namespace {

constexpr std::size_t kBufferSize = 128 * 1024;
constexpr int kLockWaitMs = 10'000;
std::uint8_t g_fileMode = kModeReadWrite;
// New files written beside their targets and not yet committed, in fixed
// slots, so that a signal handler can remove them without allocating.
constexpr int kSlots = 16;
char g_uncommitted[kSlots][PATH_MAX];
volatile std::sig_atomic_t g_slotUsed[kSlots];

void Remember(const std::string& host) {
  if (host.size() >= PATH_MAX) return;
  for (int i = 0; i < kSlots; ++i) {
    if (g_slotUsed[i]) continue;
    std::memcpy(g_uncommitted[i], host.c_str(), host.size() + 1);
    g_slotUsed[i] = 1;
    return;
  }
}

void Forget(const std::string& host) {
  for (int i = 0; i < kSlots; ++i)
    if (g_slotUsed[i] && host == g_uncommitted[i]) g_slotUsed[i] = 0;
}

void Reopen(DosFile& f, int fd, std::string_view name, std::uint32_t recordSize, bool writable) {
  f.fd = fd;
  f.name = std::string(name);
  f.recordSize = recordSize == 0 ? 1 : recordSize;
  f.writable = writable;
  f.pos = 0;
  f.bufferStart = 0;
  f.bufferLength = 0;
  f.statKnown = false;
}

// What the open's fstat found serves until the handle writes.
void Know(DosFile& f, const struct stat& st) {
  f.statKnown = true;
  f.knownSize = static_cast<std::uint64_t>(st.st_size);
  f.knownMtime = static_cast<std::int64_t>(st.st_mtime);
}

void Restat(DosFile& f) {
  if (f.statKnown) return;
  struct stat st {};
  if (fstat(f.fd, &st) != 0) RunError(kDiskReadError, "reading " + f.name);
  Know(f, st);
}

std::uint64_t HostSize(DosFile& f) {
  Restat(f);
  return f.knownSize;
}

void RequireOpen(const DosFile& f) {
  if (f.fd < 0) RunError(kFileNotOpen, f.name.empty() ? std::string() : "on " + f.name);
}

void DropBuffer(DosFile& f) { f.bufferLength = 0; }

// Closes without a test; a new file that was not committed is removed.
void Release(DosFile& f) {
  if (f.fd >= 0) ::close(f.fd);
  f.fd = -1;
  if (!f.newHostPath.empty()) {
    ::unlink(f.newHostPath.c_str());
    Forget(f.newHostPath);
  }
  f.newHostPath.clear();
  f.targetHostPath.clear();
  f.bufferLength = 0;
}

}  // namespace

void SetFileMode(std::uint8_t mode) { g_fileMode = mode; }
std::uint8_t FileMode() { return g_fileMode; }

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

bool IsOpen(const DosFile& f) { return f.fd >= 0; }

int OpenFile(DosFile& f, std::string_view name, std::uint32_t recordSize, std::uint8_t mode) {
  Release(f);
  int access = mode & 0x07;
  HostFile opened;
  int err = OpenByName(name, access == 0 ? O_RDONLY : access == 1 ? O_WRONLY : O_RDWR, opened);
  if (err != kOk) return err;
  Reopen(f, opened.fd, name, recordSize, access != 0);
  Know(f, opened.st);
  return kOk;
}

int Reset(DosFile& f, std::string_view name, std::uint32_t recordSize) {
  return OpenFile(f, name, recordSize, g_fileMode);
}

int ResetLocked(DosFile& f, std::string_view name, std::uint32_t recordSize) {
  int err = Reset(f, name, recordSize);
  if (err != kOk) return err;
  // Another run holding the lock may be changing the file: what the open
  // saw of it is taken again once the lock is ours. The wait is bounded,
  // since anyone who may read the file may hold a lock on it; after that,
  // and on a file system without locks, the file is used unlocked.
  for (int waited = 0; waited < kLockWaitMs; waited += 2) {
    if (flock(f.fd, LOCK_EX | LOCK_NB) == 0) {
      f.statKnown = false;
      return kOk;
    }
    if (errno != EWOULDBLOCK && errno != EINTR) return kOk;
    struct timespec pause {0, 2'000'000};
    nanosleep(&pause, nullptr);
  }
  return kOk;
}

int Rewrite(DosFile& f, std::string_view name, std::uint32_t recordSize) {
  Release(f);
  auto host = HostPath(name);
  if (!host) return kFileNotFound;
  HostFile opened;
  int err = OpenRegularHost(*host, O_RDWR, opened);
  if (err == ENOENT) {
    int fd = ::open(host->c_str(), O_RDWR | O_CREAT | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0666);
    if (fd < 0) return OpenErrorOf(errno, *host);
    ForgetListings();
    struct stat st {};
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
      ::close(fd);
      return kAccessDenied;
    }
    opened.fd = fd;
    err = 0;
  }
  if (err != 0) return OpenErrorOf(err, *host);
  // Emptied only once known to be a regular file.
  if (::ftruncate(opened.fd, 0) != 0) {
    int truncErr = errno;
    ::close(opened.fd);
    return DosErrorFromErrno(truncErr, true);
  }
  Reopen(f, opened.fd, name, recordSize, true);
  return kOk;
}

int CreateNewFile(DosFile& f, std::string_view name, std::uint32_t recordSize) {
  Release(f);
  HostFile created;
  int err = CreateNew(name, created);
  if (err != kOk) return err;
  Reopen(f, created.fd, name, recordSize, true);
  return kOk;
}

int EraseStale(std::string_view name) {
  // Every spelling of the name is removed, one at a time, as long as it
  // is a regular file; anything else in its place is left as it is.
  for (int round = 0; round < 64; ++round) {
    auto host = HostPath(name);
    if (!host) return kFileNotFound;
    struct stat st {};
    if (lstat(host->c_str(), &st) != 0) return errno == ENOENT ? kOk : OpenErrorOf(errno, *host);
    if (!S_ISREG(st.st_mode)) return kAccessDenied;
    if (::unlink(host->c_str()) != 0) return DosErrorFromErrno(errno, true);
    ForgetListings();
  }
  return kAccessDenied;
}

namespace {

constexpr int kMaxLinkHops = 40;

std::string BaseName(const std::string& host) {
  std::size_t slash = host.find_last_of('/');
  return slash == std::string::npos ? host : host.substr(slash + 1);
}

// The file a rewrite replaces: the end of the target's chain of links,
// which may not exist yet. Refused (5) when it is anything but a regular
// file with one name, or the chain does not end.
int ResolveTarget(std::string host, std::string& final) {
  for (int hop = 0; hop <= kMaxLinkHops; ++hop) {
    struct stat st {};
    if (lstat(host.c_str(), &st) != 0) {
      if (errno != ENOENT) return OpenErrorOf(errno, host);
      final = host;
      return kOk;
    }
    if (S_ISLNK(st.st_mode)) {
      std::string link(static_cast<std::size_t>(st.st_size > 0 ? st.st_size : PATH_MAX), '\0');
      ssize_t n = ::readlink(host.c_str(), link.data(), link.size());
      if (n <= 0 || static_cast<std::size_t>(n) > link.size()) return kAccessDenied;
      link.resize(static_cast<std::size_t>(n));
      host = link[0] == '/' ? link : ParentFolder(host) + "/" + link;
      continue;
    }
    // A device, FIFO or folder stays what it is; a file with another name
    // elsewhere would be split from it.
    if (!S_ISREG(st.st_mode) || st.st_nlink > 1) return kAccessDenied;
    // A file the user may not write, or has marked read-only, is refused
    // as DOS refuses it.
    if ((st.st_mode & S_IWUSR) == 0 || access(host.c_str(), W_OK) != 0) return kAccessDenied;
    final = host;
    return kOk;
  }
  return kAccessDenied;
}

// Leftover new files beside a target, named ".NAME.new-PID-XXXXXX", whose
// process is gone (killed before it could remove them) are removed.
void RemoveLeftovers(const std::string& dir, const std::string& base) {
  DIR* d = opendir(dir.c_str());
  if (d == nullptr) return;
  const std::string prefix = "." + base + ".new-";
  const int dirFd = dirfd(d);
  bool removed = false;
  while (struct dirent* e = readdir(d)) {
    std::string_view name(e->d_name);
    if (name.size() <= prefix.size() || name.substr(0, prefix.size()) != prefix) continue;
    std::string_view rest = name.substr(prefix.size());
    std::size_t digits = 0;
    while (digits < rest.size() && rest[digits] >= '0' && rest[digits] <= '9') ++digits;
    if (digits == 0 || digits > 9 || digits >= rest.size() || rest[digits] != '-') continue;
    pid_t pid = static_cast<pid_t>(std::strtol(std::string(rest.substr(0, digits)).c_str(), nullptr, 10));
    if (pid <= 0 || pid == getpid() || ::kill(pid, 0) == 0 || errno != ESRCH) continue;
    struct stat st {};
    if (fstatat(dirFd, e->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode)) continue;
    if (unlinkat(dirFd, e->d_name, 0) == 0) removed = true;
  }
  closedir(d);
  if (removed) ForgetListings();
}

}  // namespace

int RewriteBeside(DosFile& f, std::string_view target, std::uint32_t recordSize) {
  Release(f);
  auto host = HostPath(target);
  if (!host) return kFileNotFound;
  // A link is kept, dangling or not: the new file goes where it points.
  std::string final;
  if (int err = ResolveTarget(*host, final); err != kOk) return err;
  std::string dir = ParentFolder(final);
  std::string base = BaseName(final);
  RemoveLeftovers(dir, base);
  std::string temp = (dir == "/" ? "" : dir) + "/." + base + ".new-" + std::to_string(getpid()) + "-XXXXXX";
  int fd = ::mkostemp(temp.data(), O_CLOEXEC);
  if (fd < 0) return OpenErrorOf(errno, temp);
  ForgetListings();
  Reopen(f, fd, target, recordSize, true);
  f.newHostPath = temp;
  f.targetHostPath = final;
  Remember(temp);
  return kOk;
}

int CommitFile(DosFile& f) {
  if (f.fd < 0 || f.newHostPath.empty()) return kFileNotOpen;
  struct stat st {};
  mode_t perms;
  int err = kOk;
  // Looked at again just before the rename: what took the target's place
  // meanwhile is refused as at the start.
  if (lstat(f.targetHostPath.c_str(), &st) == 0) {
    if (!S_ISREG(st.st_mode) || st.st_nlink > 1) err = kAccessDenied;
    perms = st.st_mode & 07777;
    // The file keeps its owner and group where the system lets us, so the
    // mailer's own account can still read what another account rewrote.
    if (err == kOk && fchown(f.fd, st.st_uid, st.st_gid) != 0) {
      int groupOnly = fchown(f.fd, static_cast<uid_t>(-1), st.st_gid);  // an ordinary user may keep the group
      (void)groupOnly;
    }
  } else {
    mode_t mask = umask(0);
    umask(mask);
    perms = 0666 & ~mask;
  }
  if (err == kOk && (fchmod(f.fd, perms) != 0 || fsync(f.fd) != 0)) err = DosErrorFromErrno(errno, true);
  if (::close(f.fd) != 0 && err == kOk) err = DosErrorFromErrno(errno, true);
  f.fd = -1;
  if (err == kOk && ::rename(f.newHostPath.c_str(), f.targetHostPath.c_str()) != 0)
    err = DosErrorFromErrno(errno, true);
  Forget(f.newHostPath);
  ForgetListings();
  if (err != kOk) {
    ::unlink(f.newHostPath.c_str());
  } else {
    int dirFd = ::open(ParentFolder(f.targetHostPath).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd >= 0) {
      fsync(dirFd);
      ::close(dirFd);
    }
  }
  f.newHostPath.clear();
  f.targetHostPath.clear();
  return err;
}

void DiscardFile(DosFile& f) { Release(f); }

void Seek(DosFile& f, std::uint64_t record) {
  RequireOpen(f);
  f.pos = record * f.recordSize;
}

std::uint64_t FilePos(const DosFile& f) { return f.pos / f.recordSize; }

std::uint64_t FileSize(DosFile& f) {
  RequireOpen(f);
  return HostSize(f) / f.recordSize;
}

bool Eof(DosFile& f) {
  RequireOpen(f);
  // A record still buffered means the end is not reached: no system call.
  if (f.pos >= f.bufferStart && f.pos + f.recordSize <= f.bufferStart + f.bufferLength) return false;
  // The end of a file of records comes after its last whole record.
  return f.pos / f.recordSize >= HostSize(f) / f.recordSize;
}

namespace {

// Fills `out` from the buffer and the file; a host read error is returned.
int ReadInto(DosFile& f, std::span<std::uint8_t> out, std::size_t& done) {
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
    if (f.buffer.size() < kBufferSize) f.buffer.resize(kBufferSize);
    ssize_t n;
    do {
      n = ::pread(f.fd, f.buffer.data(), f.buffer.size(), static_cast<off_t>(f.pos));
    } while (n < 0 && errno == EINTR);
    if (n < 0) {
      f.bufferLength = 0;
      return DosErrorFromErrno(errno) == kAccessDenied ? kAccessDenied : kDiskReadError;
    }
    f.bufferStart = f.pos;
    f.bufferLength = static_cast<std::size_t>(n);
    if (n == 0) break;
  }
  return kOk;
}

}  // namespace

std::size_t ReadUpTo(DosFile& f, std::span<std::uint8_t> out) {
  RequireOpen(f);
  std::size_t done = 0;
  int err = ReadInto(f, out, done);
  if (err != kOk) RunError(err, "reading " + f.name);
  return done;
}

int ReadOrError(DosFile& f, std::span<std::uint8_t> out, bool& whole) {
  whole = false;
  if (f.fd < 0) return kFileNotOpen;
  std::size_t done = 0;
  int err = ReadInto(f, out, done);
  whole = err == kOk && done == out.size();
  return err;
}

std::span<const std::uint8_t> ReadRecordsView(DosFile& f) {
  RequireOpen(f);
  for (int attempt = 0; attempt < 2; ++attempt) {
    if (f.pos >= f.bufferStart && f.pos + f.recordSize <= f.bufferStart + f.bufferLength) {
      std::size_t offset = static_cast<std::size_t>(f.pos - f.bufferStart);
      std::size_t whole = (f.bufferLength - offset) / f.recordSize * f.recordSize;
      f.pos += whole;
      return std::span<const std::uint8_t>(f.buffer.data() + offset, whole);
    }
    std::size_t size = std::max<std::size_t>(kBufferSize, f.recordSize);
    if (f.buffer.size() < size) f.buffer.resize(size);
    ssize_t n;
    do {
      n = ::pread(f.fd, f.buffer.data(), f.buffer.size(), static_cast<off_t>(f.pos));
    } while (n < 0 && errno == EINTR);
    if (n < 0) RunError(kDiskReadError, "reading " + f.name);
    f.bufferStart = f.pos;
    f.bufferLength = static_cast<std::size_t>(n);
  }
  RunError(kDiskReadError, "reading " + f.name);
}

std::span<const std::uint8_t> ReadRecordView(DosFile& f) {
  std::span<const std::uint8_t> records = ReadRecordsView(f);
  f.pos -= records.size() - f.recordSize;  // take one record only
  return records.first(f.recordSize);
}

bool TryRead(DosFile& f, std::span<std::uint8_t> out) { return ReadUpTo(f, out) == out.size(); }

void Read(DosFile& f, std::span<std::uint8_t> record) {
  if (!TryRead(f, record)) RunError(kDiskReadError, "reading " + f.name);
}

int TryWrite(DosFile& f, std::span<const std::uint8_t> bytes) {
  if (f.fd < 0) return kFileNotOpen;
  if (!f.writable) return kAccessDenied;
  DropBuffer(f);
  f.statKnown = false;
  std::size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = ::pwrite(f.fd, bytes.data() + done, bytes.size() - done, static_cast<off_t>(f.pos));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return n < 0 ? DosErrorFromErrno(errno, true) : kDiskWriteError;
    done += static_cast<std::size_t>(n);
    f.pos += static_cast<std::uint64_t>(n);
  }
  return kOk;
}

void WriteBytes(DosFile& f, std::span<const std::uint8_t> bytes) {
  int err = TryWrite(f, bytes);
  if (err != kOk) RunError(err == kAccessDenied || err == kFileNotOpen ? err : kDiskWriteError, "writing " + f.name);
}

void Write(DosFile& f, std::span<const std::uint8_t> record) { WriteBytes(f, record); }

void Close(DosFile& f) {
  if (f.fd < 0) RunError(kFileNotOpen, f.name.empty() ? std::string() : "on " + f.name);
  int rc = ::close(f.fd);
  int err = errno;
  f.fd = -1;
  if (!f.newHostPath.empty()) {
    ::unlink(f.newHostPath.c_str());
    Forget(f.newHostPath);
    f.newHostPath.clear();
  }
  if (rc != 0 && f.writable) RunError(DosErrorFromErrno(err, true), "writing " + f.name);
}

int Truncate(DosFile& f) {
  if (f.fd < 0) return kFileNotOpen;
  if (!f.writable) return kAccessDenied;
  DropBuffer(f);
  f.statKnown = false;
  if (::ftruncate(f.fd, static_cast<off_t>(f.pos)) != 0) return DosErrorFromErrno(errno, true);
  return kOk;
}

void WriteWhole(DosFile& f, std::span<const std::uint8_t> record) {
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

std::uint32_t FileStamp(DosFile& f) {
  RequireOpen(f);
  Restat(f);
  return PackDosStamp(LocalDateTime(static_cast<std::time_t>(f.knownMtime)));
}

void RemoveUncommittedFiles() {
  for (int i = 0; i < kSlots; ++i) {
    if (!g_slotUsed[i]) continue;
    ::unlink(g_uncommitted[i]);
    g_slotUsed[i] = 0;
  }
}

int Erase(std::string_view name) {
  auto host = HostPath(name);
  if (!host) return kFileNotFound;
  struct stat st {};
  if (lstat(host->c_str(), &st) == 0 && S_ISDIR(st.st_mode)) return kAccessDenied;
  if (::unlink(host->c_str()) != 0) return OpenErrorOf(errno, *host);
  ForgetListings();
  return kOk;
}

}  // namespace platform
