#include "common/platform/file_replace.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <climits>
#include <csignal>
#include <limits>
#include <string>

#include "common/platform/dos_error.h"
#include "common/platform/dos_path.h"
#include "common/platform/host_open.h"
#include "common/platform/new_file_name.h"
#include "common/platform/stop_signals.h"

namespace platform {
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
      if (errno != ENOENT) return OpenErrorOf(errno, host, /*creating=*/true);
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

// Leftover new files in a folder whose process is gone (killed before it
// could remove them) are removed; a gone process's new file can stand for
// nothing any more, whatever its target was.
void RemoveLeftovers(const std::string& dir, const std::string& base) {
  DIR* d = opendir(dir.c_str());
  if (d == nullptr) return;
  const int dirFd = dirfd(d);
  bool removed = false;
  while (struct dirent* e = readdir(d)) {
    const std::int64_t id = PidOfNewFile(e->d_name, base);
    if (id <= 0 || id > std::numeric_limits<pid_t>::max()) continue;
    const auto pid = static_cast<pid_t>(id);
    if (pid == getpid() || ::kill(pid, 0) == 0 || errno != ESRCH) continue;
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
  ForgetHostReason();
  if (std::string device = DeviceOfPath(target); !device.empty()) {
    // NUL takes the new contents and is left as it is; nothing is renamed.
    HostFile opened;
    if (int err = OpenDevice(device, O_RDWR, opened); err != kOk) return err;
    Adopt(f, opened.fd, target, recordSize, true);
    f.targetHostPath = kNulDevice;
    return kOk;
  }
  auto host = NewFilePath(target);
  if (!host) return kFileNotFound;
  // A link is kept, dangling or not: the new file goes where it points.
  std::string final;
  if (int err = ResolveTarget(*host, final); err != kOk) return err;
  std::string dir = ParentFolder(final);
  std::string base = BaseName(final);
  RemoveLeftovers(dir, base);
  std::string temp;
  int fd = -1;
  std::uint64_t random = static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
  for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
    random = random * 6364136223846793005u + 1442695040888963407u;
    temp = (dir == "/" ? "" : dir) + "/" + NewFileName(static_cast<std::uint64_t>(getpid()), random >> 20);
    fd = ::open(temp.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0 && errno != EEXIST) break;
  }
  if (fd < 0) return OpenErrorOf(errno, temp, /*creating=*/true);
  ForgetListings();
  Adopt(f, fd, target, recordSize, true);
  f.newHostPath = temp;
  f.targetHostPath = final;
  RememberNewFile(temp);
  return kOk;
}

int CommitFile(DosFile& f) {
  ForgetHostReason();
  if (f.fd >= 0 && f.newHostPath.empty() && f.targetHostPath == kNulDevice) {
    ::close(f.fd);
    f.fd = -1;
    f.targetHostPath.clear();
    return kOk;
  }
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
  ForgetNewFile(f.newHostPath);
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

}  // namespace platform
