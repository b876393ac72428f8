// The host calls under a record file on POSIX: pread and pwrite at an
// offset, ftruncate, fstat, and flock for the runs' turns.
#include "common/platform/host_file_io.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>

#include "common/platform/dos_error.h"
#include "common/platform/dos_path.h"

namespace platform {

// Turns positioned reads and writes, truncation, closing and locking on a POSIX descriptor into
// bool or DOS error results. Reads and writes carry their own offset, so the descriptor's shared
// position is neither used nor moved. CloseHost alone hands back the raw errno, which CloseErrorOf
// translates afterwards.
bool HostFdOpen(HostFd fd) { return fd >= 0; }

bool ReadHostAt(HostFd fd, std::span<std::uint8_t> into, std::uint64_t offset, std::size_t& got, int& err) {
  ssize_t n;
  do {
    n = ::pread(fd, into.data(), into.size(), static_cast<off_t>(offset));
  } while (n < 0 && errno == EINTR);
  if (n < 0) {
    err = DosErrorFromErrno(errno);
    return false;
  }
  got = static_cast<std::size_t>(n);
  return true;
}

bool WriteHostAt(HostFd fd, std::span<const std::uint8_t> bytes, std::uint64_t offset, std::size_t& wrote,
                 int& err) {
  ssize_t n;
  do {
    n = ::pwrite(fd, bytes.data(), bytes.size(), static_cast<off_t>(offset));
  } while (n < 0 && errno == EINTR);
  if (n < 0) {
    err = DosErrorFromErrno(errno, true);
    return false;
  }
  // May be less than bytes.size(), for instance on a nearly full disk; the caller must go on from
  // offset + wrote.
  wrote = static_cast<std::size_t>(n);
  return true;
}

bool CutHost(HostFd fd, std::uint64_t size, int& err) {
  if (::ftruncate(fd, static_cast<off_t>(size)) == 0) return true;
  err = DosErrorFromErrno(errno, true);
  return false;
}

bool CloseHost(HostFd fd, bool writable, int& hostErr) {
  (void)writable;  // a flock goes with the descriptor
  if (::close(fd) == 0) return true;
  hostErr = errno;
  return false;
}

int CloseErrorOf(int hostErr) { return DosErrorFromErrno(hostErr, true); }

SizeAndTime OpenedSizeAndTime(const HostFile& opened) {
  // Uses the stat stored in the HostFile, so later writes do not show here; SizeAndTimeNow asks
  // the system again.
  return {static_cast<std::uint64_t>(opened.st.st_size), static_cast<std::int64_t>(opened.st.st_mtime)};
}

int SizeAndTimeNow(HostFd fd, SizeAndTime& now) {
  struct stat st {};
  if (fstat(fd, &st) != 0) return kDiskReadError;
  now = {static_cast<std::uint64_t>(st.st_size), static_cast<std::int64_t>(st.st_mtime)};
  return kOk;
}

LockTry TryLockHost(HostFd fd) {
  if (flock(fd, LOCK_EX | LOCK_NB) == 0) return LockTry::kTaken;
  // An interrupted try counts as held, not as a lack of lock support.
  return errno == EWOULDBLOCK || errno == EINTR ? LockTry::kHeld : LockTry::kNoLocks;
}

void PauseMs(int ms) {
  // 1500 ms becomes 1 s and 500,000,000 ns, as tv_nsec must stay below one second.
  struct timespec pause {ms / 1000, (ms % 1000) * 1'000'000L};
  nanosleep(&pause, nullptr);
}

void RemoveHostFile(const std::string& host) { ::unlink(host.c_str()); }

int OpenForRewrite(const std::string& host, HostFile& out) {
  int err = OpenRegularHost(host, O_RDWR, out);
  if (err == ENOENT) {
    // Without O_EXCL this may open an entry made since the first try, so the kind is checked again
    // below; O_NONBLOCK keeps a FIFO from stalling the open.
    int fd = ::open(host.c_str(), O_RDWR | O_CREAT | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0666);
    if (fd < 0) return OpenErrorOf(errno, host, /*creating=*/true);
    ForgetListings();
    struct stat st {};
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
      ::close(fd);
      return kAccessDenied;
    }
    out.fd = fd;
    err = 0;
  }
  if (err != 0) return OpenErrorOf(err, host);
  return kOk;
}

}  // namespace platform
