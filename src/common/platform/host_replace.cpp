// The host's part of replacing a file whole on POSIX: links followed to
// the file they name, the new file made with O_EXCL, and a rename that
// keeps the target's permissions and, where it may, its owner and group.
#include "common/platform/host_replace.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <csignal>
#include <limits>
#include <string>

#include "common/platform/dos_error.h"
#include "common/platform/dos_path.h"
#include "common/platform/host_open.h"
#include "common/platform/new_file_name.h"

namespace platform {
namespace {

constexpr int kMaxLinkHops = 40;

}  // namespace

std::string BaseName(const std::string& host) {
  std::size_t slash = host.find_last_of('/');
  return slash == std::string::npos ? host : host.substr(slash + 1);
}

// The end of the target's chain of links; refused also when the chain
// does not end.
int ResolveTarget(const std::string& target, std::string& final) {
  std::string host = target;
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

std::string InFolder(const std::string& dir, const std::string& name) { return (dir == "/" ? "" : dir) + "/" + name; }

std::uint64_t ThisProcessId() { return static_cast<std::uint64_t>(getpid()); }

int CreateBesideHost(const std::string& path, HostFd& fd) {
  fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  return fd < 0 ? errno : 0;
}

int MoveNewFileOver(DosFile& f) {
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
  return err;
}

void SyncFolderOf(const std::string& host) {
  int dirFd = ::open(ParentFolder(host).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dirFd >= 0) {
    fsync(dirFd);
    ::close(dirFd);
  }
}

}  // namespace platform
