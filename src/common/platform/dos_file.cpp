/*
 * Carries records between DOS-named files and host descriptors. Each DosFile keeps its own
 * position in bytes and hands it to pread and pwrite, so the descriptor's offset plays no part;
 * reads go through one buffer, which writes discard. To replace a file whole, RewriteBeside opens
 * a temporary file in the target's folder, writes fill it and CommitFile renames it over the
 * target; releasing it uncommitted deletes it. Some calls return a DOS error number, others stop
 * the program through RunError. The file mode, the list of uncommitted files and the signal
 * handlers are shared by the whole process.
 */
#include "platform/dos_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <string>

#include "platform/dos_error.h"
#include "platform/dos_path.h"
#include "platform/dos_time.h"
#include "platform/program.h"

namespace platform {
namespace {

constexpr std::size_t kBufferSize = 128 * 1024;
// Reset opens with this mode; OpenFile is given its own and ignores it.
std::uint8_t g_fileMode = kModeReadWrite;
// New files written beside their targets and not yet committed, in fixed
// slots, so that a signal handler can remove them without allocating.
constexpr int kSlots = 16;
char g_uncommitted[kSlots][PATH_MAX];
// A path in g_uncommitted counts only while its flag here is 1. The type lets a signal handler
// read the flag while the main code is changing it.
volatile std::sig_atomic_t g_slotUsed[kSlots];
constexpr int kCaught[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};
struct sigaction g_previous[std::size(kCaught)];
bool g_handlersInstalled = false;

// An interrupted run leaves no half-written file behind; then whatever
// handled the signal before (the terminal's restore, say) still runs.
void OnSignal(int sig) {
  RemoveUncommittedFiles();
  for (std::size_t i = 0; i < std::size(kCaught); ++i) {
    if (kCaught[i] != sig) continue;
    // SA_SIGINFO tells which of the two handler members was filled in, so it is tested before
    // either is used.
    const struct sigaction& before = g_previous[i];
    if ((before.sa_flags & SA_SIGINFO) == 0 && before.sa_handler == SIG_IGN) return;
    if ((before.sa_flags & SA_SIGINFO) == 0 && before.sa_handler != SIG_DFL) {
      before.sa_handler(sig);
      return;
    }
    if ((before.sa_flags & SA_SIGINFO) != 0 && before.sa_sigaction != nullptr) {
      before.sa_sigaction(sig, nullptr, nullptr);
      return;
    }
  }
  // The signal is blocked while its handler runs, so the raised one strikes on return and the
  // parent sees a process ended by that signal.
  std::signal(sig, SIG_DFL);
  std::raise(sig);
}

void InstallHandlers() {
  // A second installation would save OnSignal as its own predecessor, and it would then call
  // itself without end.
  if (g_handlersInstalled) return;
  g_handlersInstalled = true;
  for (std::size_t i = 0; i < std::size(kCaught); ++i) {
    struct sigaction action {};
    action.sa_handler = OnSignal;
    sigemptyset(&action.sa_mask);
    sigaction(kCaught[i], &action, &g_previous[i]);
  }
}

void Remember(const std::string& host) {
  InstallHandlers();
  // A path too long for a slot, or one that finds all 16 taken, goes unrecorded; it is then
  // removed by Release, Close or CommitFile but not by the signal handler.
  if (host.size() >= PATH_MAX) return;
  for (int i = 0; i < kSlots; ++i) {
    if (g_slotUsed[i]) continue;
    std::memcpy(g_uncommitted[i], host.c_str(), host.size() + 1);
    // The flag is set after the copy; the other way round, a signal in between could make the
    // handler unlink a half-copied path.
    g_slotUsed[i] = 1;
    return;
  }
}

void Forget(const std::string& host) {
  for (int i = 0; i < kSlots; ++i)
    if (g_slotUsed[i] && host == g_uncommitted[i]) g_slotUsed[i] = 0;
}

// "/a/b" gives "/a", "/a" gives "/" and a bare "a" gives ".", so the result can always be opened
// as a folder name.
std::string ParentOf(const std::string& host) {
  std::size_t slash = host.find_last_of('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return host.substr(0, slash);
}

// A missing file in a folder that exists is "file not found"; a missing
// folder on the way is "path not found".
int OpenError(int err, const std::string& host) {
  if (err == ENOENT) {
    struct stat st {};
    std::string parent = ParentOf(host);
    if (stat(parent.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return kPathNotFound;
    return kFileNotFound;
  }
  return DosErrorFromErrno(err);
}

void Reopen(DosFile& f, int fd, std::string_view name, std::uint32_t recordSize, bool writable) {
  f.fd = fd;
  f.name = std::string(name);
  // FilePos, FileSize and Eof divide by the record size, so 0 must not get through.
  f.recordSize = recordSize == 0 ? 1 : recordSize;
  f.writable = writable;
  f.pos = 0;
  f.bufferStart = 0;
  // The length of 0 marks the old contents as void while the memory stays for reuse.
  f.bufferLength = 0;
}

std::uint64_t HostSize(const DosFile& f) {
  struct stat st {};
  if (fstat(f.fd, &st) != 0) RunError(kDiskReadError, "reading " + f.name);
  return static_cast<std::uint64_t>(st.st_size);
}

void RequireOpen(const DosFile& f) {
  if (f.fd < 0) RunError(kFileNotOpen, f.name.empty() ? std::string() : "on " + f.name);
}

void DropBuffer(DosFile& f) { f.bufferLength = 0; }

// Closes without a test; a new file that was not committed is removed.
void Release(DosFile& f) {
  if (f.fd >= 0) ::close(f.fd);
  f.fd = -1;
  // A path left here means that CommitFile has not run, since it clears the name whether it
  // succeeds or fails.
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
    // Whatever this object held is closed first, and its uncommitted file deleted.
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
    // The source must give up the descriptor and both paths, or its destructor would close the
    // file and delete the new one. A moved-from string may still hold text, hence the explicit
    // clear.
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
  auto host = HostPath(name);
  if (!host) return kFileNotFound;
  // Just the low three bits choose the access: mode 0x42 gives 2, read and write.
  int access = mode & 0x07;
  int flags = (access == 0 ? O_RDONLY : access == 1 ? O_WRONLY : O_RDWR) | O_CLOEXEC;
  int fd = ::open(host->c_str(), flags);
  if (fd < 0) return OpenError(errno, *host);
  struct stat st {};
  // The host lets a folder be opened for reading, so it has to be refused here.
  if (fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
    ::close(fd);
    return kAccessDenied;
  }
  Reopen(f, fd, name, recordSize, access != 0);
  return kOk;
}

int Reset(DosFile& f, std::string_view name, std::uint32_t recordSize) {
  return OpenFile(f, name, recordSize, g_fileMode);
}

int Rewrite(DosFile& f, std::string_view name, std::uint32_t recordSize) {
  Release(f);
  auto host = HostPath(name);
  if (!host) return kFileNotFound;
  // The old contents are gone as soon as this succeeds; RewriteBeside keeps them until the commit.
  int fd = ::open(host->c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd < 0) return OpenError(errno, *host);
  Reopen(f, fd, name, recordSize, true);
  return kOk;
}

int RewriteBeside(DosFile& f, std::string_view target, std::uint32_t recordSize) {
  Release(f);
  auto host = HostPath(target);
  if (!host) return kFileNotFound;
  // A link is replaced at the file it points to; a file the user may not
  // write, or has marked read-only, is refused as DOS refuses it.
  char resolved[PATH_MAX];
  struct stat st {};
  if (lstat(host->c_str(), &st) == 0) {
    if (S_ISLNK(st.st_mode) && realpath(host->c_str(), resolved) != nullptr) host = std::string(resolved);
    // A rename needs write permission on the folder alone, so the target's own permissions are
    // checked here. The owner's write bit is tested separately because access lets root write
    // regardless. A target that does not exist passes.
    if (stat(host->c_str(), &st) == 0 &&
        (S_ISDIR(st.st_mode) || (st.st_mode & S_IWUSR) == 0 || access(host->c_str(), W_OK) != 0))
      return kAccessDenied;
  }
  std::string dir = ParentOf(*host);
  std::string base = host->substr(host->find_last_of('/') == std::string::npos ? 0 : host->find_last_of('/') + 1);
  // The file must lie in the target's folder, as rename cannot cross file systems. For "/d/A.LST"
  // the pattern is "/d/.A.LST.new-XXXXXX", whose six X mkostemp replaces in place.
  std::string temp = (dir == "/" ? "" : dir) + "/." + base + ".new-XXXXXX";
  int fd = ::mkostemp(temp.data(), O_CLOEXEC);
  if (fd < 0) return OpenError(errno, temp);
  Reopen(f, fd, target, recordSize, true);
  f.newHostPath = temp;
  f.targetHostPath = *host;
  Remember(temp);
  return kOk;
}

int CommitFile(DosFile& f) {
  if (f.fd < 0 || f.newHostPath.empty()) return kFileNotOpen;
  struct stat st {};
  mode_t perms;
  if (stat(f.targetHostPath.c_str(), &st) == 0) {
    // mkostemp creates the file for its owner alone, so the old permissions must be copied over.
    perms = st.st_mode & 07777;
    // The file keeps its owner and group where the system lets us, so the
    // mailer's own account can still read what another account rewrote.
    if (fchown(f.fd, st.st_uid, st.st_gid) != 0) {
      int groupOnly = fchown(f.fd, static_cast<uid_t>(-1), st.st_gid);  // an ordinary user may keep the group
      (void)groupOnly;
    }
  } else {
    // The mask can be read only by setting it, so it is put back at once. A mask of 022 leaves
    // 0666 & ~022 = 0644.
    mode_t mask = umask(0);
    umask(mask);
    perms = 0666 & ~mask;
  }
  int err = kOk;
  // The mode is set after the owner, because a change of owner may clear mode bits. fsync comes
  // before the rename, so that the target's name never points to data that has not reached the
  // disk.
  if (fchmod(f.fd, perms) != 0 || fsync(f.fd) != 0) err = DosErrorFromErrno(errno, true);
  if (::close(f.fd) != 0 && err == kOk) err = DosErrorFromErrno(errno, true);
  f.fd = -1;
  // The rename swaps the files in one step: another program opening the target gets the old file
  // or the new one, never a mixture.
  if (err == kOk && ::rename(f.newHostPath.c_str(), f.targetHostPath.c_str()) != 0)
    err = DosErrorFromErrno(errno, true);
  Forget(f.newHostPath);
  if (err != kOk) {
    ::unlink(f.newHostPath.c_str());
  } else {
    // Syncing the folder makes the rename itself last through a crash. A failure is ignored, since
    // the new file is already in place.
    int dirFd = ::open(ParentOf(f.targetHostPath).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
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
  // Nothing is read or checked here, so a position past the end shows up at the next read. Record
  // 3 of 118 bytes lies at byte 354.
  f.pos = record * f.recordSize;
}

std::uint64_t FilePos(const DosFile& f) { return f.pos / f.recordSize; }

std::uint64_t FileSize(DosFile& f) {
  RequireOpen(f);
  // A partial record at the end is not counted: 250 bytes hold 2 records of 118.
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
    // Take what the buffer holds at this position; a request that runs beyond it comes round again
    // and refills from the new position.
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
    // At the end of the file the result is still kOk, and callers recognise the end by the short
    // count in done.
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
  // kOk with whole false therefore means that the file ended before the record was complete.
  whole = err == kOk && done == out.size();
  return err;
}

// Returns every whole record left in the buffer and moves past them. The span points into the
// buffer, so it must be used up before the next read refills it. With 118-byte records a full
// buffer of 131,072 bytes yields 1,110 of them; the 92 bytes left over are read again by the next
// call.
std::span<const std::uint8_t> ReadRecordsView(DosFile& f) {
  RequireOpen(f);
  // The first pass may find too little and fill the buffer; the second takes the records. If not
  // even one fits then, the file has ended and the program stops with error 100.
  for (int attempt = 0; attempt < 2; ++attempt) {
    if (f.pos >= f.bufferStart && f.pos + f.recordSize <= f.bufferStart + f.bufferLength) {
      std::size_t offset = static_cast<std::size_t>(f.pos - f.bufferStart);
      std::size_t whole = (f.bufferLength - offset) / f.recordSize * f.recordSize;
      f.pos += whole;
      return std::span<const std::uint8_t>(f.buffer.data() + offset, whole);
    }
    // The buffer must hold at least one record, or a record above 128 KB would never be complete.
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
  // The view moved the position past all its records: for 1,110 of 118 bytes this steps back
  // 130,862 of the 130,980.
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
  // Otherwise a later read could return the bytes from before this write.
  DropBuffer(f);
  std::size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = ::pwrite(f.fd, bytes.data() + done, bytes.size() - done, static_cast<off_t>(f.pos));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return n < 0 ? DosErrorFromErrno(errno, true) : kDiskWriteError;
    done += static_cast<std::size_t>(n);
    // After a failure the position stands behind the bytes that did get written, which is why
    // WriteWhole saves its start beforehand.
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
  // Kept at once, since the unlink below may change errno.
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
  // Cuts at the current position, so callers set that first.
  if (::ftruncate(f.fd, static_cast<off_t>(f.pos)) != 0) return DosErrorFromErrno(errno, true);
  return kOk;
}

void WriteWhole(DosFile& f, std::span<const std::uint8_t> record) {
  RequireOpen(f);
  const std::uint64_t start = f.pos;
  const std::uint64_t sizeBefore = HostSize(f);
  int err = TryWrite(f, record);
  if (err == kOk) return;
  // Only a write reaching past the old end can have lengthened the file. If 50 bytes of a 118-byte
  // record get appended to 236, the file is cut from 286 back to 236; bytes overwritten before the
  // old end are not restored.
  if (start + record.size() > sizeBefore) {
    f.pos = std::max(start, sizeBefore);
    Truncate(f);
  }
  RunError(err == kAccessDenied || err == kFileNotOpen ? err : kDiskWriteError, "writing " + f.name);
}

std::uint32_t FileStamp(DosFile& f) {
  RequireOpen(f);
  struct stat st {};
  if (fstat(f.fd, &st) != 0) RunError(kDiskReadError, "reading " + f.name);
  return PackDosStamp(LocalDateTime(st.st_mtime));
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
  // lstat looks at the name itself, so a link to a folder is removed as a link, while a real
  // folder is refused.
  if (lstat(host->c_str(), &st) == 0 && S_ISDIR(st.st_mode)) return kAccessDenied;
  if (::unlink(host->c_str()) != 0) return OpenError(errno, *host);
  return kOk;
}

}  // namespace platform
