#include "common/platform/host_open.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "common/platform/dos_error.h"
#include "common/platform/dos_path.h"

namespace platform {
namespace {

constexpr int kNotRegular = -1;
constexpr int kOpenFlags = O_NONBLOCK | O_NOCTTY | O_CLOEXEC;

bool IsRegular(int fd, struct stat& st) { return fstat(fd, &st) == 0 && S_ISREG(st.st_mode); }

}  // namespace

std::string ParentFolder(const std::string& host) {
  std::size_t slash = host.find_last_of('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return host.substr(0, slash);
}

int OpenErrorOf(int err, const std::string& host, bool creating) {
  switch (err) {
    case ENOENT: {
      struct stat st {};
      std::string parent = ParentFolder(host);
      if (stat(parent.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return kPathNotFound;
      return kFileNotFound;
    }
    // A FIFO without a reader, a socket, a device without a driver, or a
    // link where none may be: nothing that could be opened as a file.
    case ENXIO:
    case ENODEV:
    case EOPNOTSUPP:
    case ELOOP:
    case kNotRegular: return kAccessDenied;
    default: return DosErrorFromErrno(err, creating);
  }
}

int OpenRegularHost(const std::string& host, int access, HostFile& out) {
  struct stat st {};
  int fd = -1;
#ifdef O_PATH
  // The kind is checked on a handle that opens nothing, since opening a
  // device can act on it (a watchdog starts, a line raises DTR); the file
  // itself is then opened through that very handle, so it cannot be
  // swapped in between.
  int probe = ::open(host.c_str(), O_PATH | O_CLOEXEC);
  if (probe < 0) return errno;
  if (!IsRegular(probe, st)) {
    ::close(probe);
    return kNotRegular;
  }
  char self[48];
  std::snprintf(self, sizeof self, "/proc/self/fd/%d", probe);
  fd = ::open(self, access | kOpenFlags);
  int err = errno;
  if (fd < 0 && err == ENOENT) {
    // No /proc here: opened by name, and checked again once open.
    fd = ::open(host.c_str(), access | kOpenFlags);
    err = errno;
    if (fd >= 0 && !IsRegular(fd, st)) {
      ::close(fd);
      fd = -1;
      err = kNotRegular;
    }
  }
  ::close(probe);
  if (fd < 0) return err;
#else
  fd = ::open(host.c_str(), access | kOpenFlags);
  if (fd < 0) return errno;
  if (!IsRegular(fd, st)) {
    ::close(fd);
    return kNotRegular;
  }
#endif
  out.fd = fd;
  out.host = host;
  out.st = st;
  return 0;
}

bool IsExistsError(int err) { return err == EEXIST; }

int OpenDevice(std::string_view device, int access, HostFile& out) {
  // NUL reads as an empty file and takes every write; the other devices
  // are nothing a program of the suite may read or write.
  if (device != "NUL") return kAccessDenied;
  int fd = ::open(kNulDevice, access | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return DosErrorFromErrno(errno);
  out.fd = fd;
  out.host = kNulDevice;
  if (fstat(fd, &out.st) != 0) out.st = {};
  out.st.st_size = 0;
  return kOk;
}

bool IsMissingError(int err) { return err == ENOENT || err == ENOTDIR; }

int CreateExclusiveHost(const std::string& host, HostFile& out) {
  int fd = ::open(host.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | kOpenFlags, 0666);
  if (fd < 0) return errno;
  ForgetListings();
  out.fd = fd;
  out.host = host;
  out.st = {};
  return 0;
}

EntryLook LookAtEntry(const std::string& host) {
  struct stat st {};
  // lstat first: when it fails, the search need not look at the spelling
  // again. An entry that is no link is what stat would find; for a link
  // the answer is its target's.
  if (lstat(host.c_str(), &st) != 0) return EntryLook::kAbsent;
  return !S_ISLNK(st.st_mode) || stat(host.c_str(), &st) == 0 ? EntryLook::kThere : EntryLook::kNoTarget;
}

}  // namespace platform
