#include "common/platform/file_watch.h"

#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <sys/inotify.h>
#include <sys/signalfd.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "common/platform/dos_error.h"
#include "common/platform/dos_path.h"

namespace platform {
namespace {

// What a BBS does to its caller file: writes it in place, creates it,
// renames a new one over it, or only sets its stamp.
constexpr std::uint32_t kFileEvents = IN_CLOSE_WRITE | IN_MODIFY | IN_CREATE | IN_MOVED_TO | IN_ATTRIB |
                                      IN_DELETE | IN_MOVED_FROM;
// The watched folder itself going away.
constexpr std::uint32_t kSelfEvents = IN_DELETE_SELF | IN_MOVE_SELF;

sigset_t g_heldBefore;  // the signal mask before OpenWatch

bool EqualFolded(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  auto fold = [](char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; };
  for (std::size_t i = 0; i < a.size(); ++i)
    if (fold(a[i]) != fold(b[i])) return false;
  return true;
}

bool IsDirectory(const std::string& path) {
  struct stat st {};
  return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::string ParentOf(const std::string& path) {
  std::size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

std::string NameOf(const std::string& path) {
  std::size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The host folder the file is in now, or empty for a drive not mapped.
std::string HostFolder(FileWatch& w) {
  ForgetListings();  // a folder listed before may have changed since
  auto host = HostPath(w.dosPath);
  if (!host) return {};
  w.fileName = NameOf(*host);
  return ParentOf(*host);
}

// Puts the watch on the file's folder, or, while that is missing, on the
// nearest folder above it. A folder made or removed between the test and
// the watch is caught by trying again.
int Arm(FileWatch& w) {
  if (w.watchId >= 0) inotify_rm_watch(w.changes, w.watchId);
  w.watchId = -1;
  for (int attempt = 0; attempt < 8; ++attempt) {
    std::string folder = HostFolder(w);
    if (folder.empty()) return kPathNotFound;
    if (IsDirectory(folder)) {
      w.watchId = inotify_add_watch(w.changes, folder.c_str(), kFileEvents | kSelfEvents | IN_ONLYDIR);
      w.onFolder = true;
    } else {
      std::string above = ParentOf(folder);
      while (!IsDirectory(above) && above != "/" && above != ".") above = ParentOf(above);
      w.watchId = inotify_add_watch(w.changes, above.c_str(), IN_CREATE | IN_MOVED_TO | kSelfEvents | IN_ONLYDIR);
      w.onFolder = false;
      // The folder may have come in the meantime.
      if (w.watchId >= 0 && IsDirectory(folder)) continue;
    }
    if (w.watchId >= 0) return kOk;
    // inotify's ENOSPC is no full disk: the user's watches are used up.
    if (errno == ENOSPC) w.reason = "inotify watch limit reached (sysctl fs.inotify.max_user_watches)";
    if (errno != ENOENT && errno != ENOTDIR) return DosErrorFromErrno(errno);
  }
  return w.watchId >= 0 ? kOk : kPathNotFound;
}

long long MonotonicMilliseconds() {
  struct timespec ts {};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<long long>(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

// What one event says of the file; kQuiet for one that says nothing.
WatchEvent EventOf(std::uint32_t mask) {
  if (mask & (IN_MODIFY | IN_CREATE)) return WatchEvent::kWritten;
  if (mask & (IN_CLOSE_WRITE | IN_MOVED_TO)) return WatchEvent::kClosed;
  if (mask & (IN_DELETE | IN_MOVED_FROM)) return WatchEvent::kRemoved;
  if (mask & IN_ATTRIB) return WatchEvent::kTouched;
  return WatchEvent::kQuiet;
}

// Reads what inotify has: what the last change of the burst says of the
// file, kQuiet (nothing that concerns it) or kFailed. A stamp set after
// another change says less than that change, so it never hides one.
WatchEvent ReadChanges(FileWatch& w) {
  alignas(struct inotify_event) char buffer[8192];
  ssize_t n = read(w.changes, buffer, sizeof buffer);
  if (n < 0) {
    if (errno == EAGAIN || errno == EINTR) return WatchEvent::kQuiet;
    w.error = DosErrorFromErrno(errno);
    return WatchEvent::kFailed;
  }
  WatchEvent last = WatchEvent::kQuiet;
  auto note = [&last](WatchEvent e) {
    if (e != WatchEvent::kQuiet && (e != WatchEvent::kTouched || last == WatchEvent::kQuiet)) last = e;
  };
  bool rearm = false;
  for (ssize_t at = 0; at + static_cast<ssize_t>(sizeof(struct inotify_event)) <= n;) {
    const auto* e = reinterpret_cast<const struct inotify_event*>(buffer + at);
    at += static_cast<ssize_t>(sizeof(struct inotify_event) + e->len);
    // Events were lost, perhaps the writer's close among them: taken as a
    // write, which the next close or the writer's silence ends.
    if (e->mask & IN_Q_OVERFLOW) note(WatchEvent::kWritten);
    if (e->wd != w.watchId) continue;  // a watch already replaced
    if (e->mask & (kSelfEvents | IN_IGNORED | IN_UNMOUNT)) {
      rearm = true;
    } else if (!w.onFolder) {
      rearm = true;  // something appeared on the way down to the folder
    } else if (e->len > 0 && EqualFolded(e->name, w.fileName)) {
      note(EventOf(e->mask));
    }
  }
  if (rearm) {
    bool wasOnFolder = w.onFolder;
    int err = Arm(w);
    if (err != kOk) {
      w.error = err;
      return WatchEvent::kFailed;
    }
    // A folder that came with the file already in it brings the file
    // whole; the file's folder gone took the file with it.
    if (Presence(w) == WatchedPresence::kFile) {
      if (last == WatchEvent::kQuiet || last == WatchEvent::kRemoved) last = WatchEvent::kClosed;
    } else if (wasOnFolder) {
      last = WatchEvent::kRemoved;
    }
  }
  return last;
}

}  // namespace

int OpenWatch(FileWatch& w, std::string_view dosPath) {
  w.dosPath = std::string(dosPath);
  w.changes = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  if (w.changes < 0) return DosErrorFromErrno(errno);
  int err = Arm(w);
  if (err != kOk) {
    close(w.changes);
    w.changes = -1;
    return err;
  }
  // A stop signal ignored at start (nohup, trap '' HUP) is left out: held
  // back, it would still reach the signalfd.
  sigset_t stops;
  sigemptyset(&stops);
  for (int sig : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) {
    struct sigaction now {};
    if (sigaction(sig, nullptr, &now) == 0 && (now.sa_flags & SA_SIGINFO) == 0 && now.sa_handler == SIG_IGN) continue;
    sigaddset(&stops, sig);
  }
  pthread_sigmask(SIG_BLOCK, &stops, &g_heldBefore);
  w.signals = signalfd(-1, &stops, SFD_NONBLOCK | SFD_CLOEXEC);
  if (w.signals < 0) {
    int saved = errno;
    CloseWatch(w);
    return DosErrorFromErrno(saved);
  }
  return kOk;
}

WatchEvent WaitForChange(FileWatch& w, int milliseconds) {
  long long deadline = milliseconds < 0 ? -1 : MonotonicMilliseconds() + milliseconds;
  for (;;) {
    int timeout = -1;
    if (deadline >= 0) {
      long long left = deadline - MonotonicMilliseconds();
      timeout = left > 0 ? static_cast<int>(left) : 0;
    }
    struct pollfd fds[2] = {{w.signals, POLLIN, 0}, {w.changes, POLLIN, 0}};
    int ready = poll(fds, 2, timeout);
    if (ready < 0) {
      if (errno == EINTR) continue;
      w.error = DosErrorFromErrno(errno);
      return WatchEvent::kFailed;
    }
    if (ready == 0) return WatchEvent::kQuiet;
    if (fds[0].revents & POLLIN) {
      struct signalfd_siginfo info {};
      if (read(w.signals, &info, sizeof info) == static_cast<ssize_t>(sizeof info)) return WatchEvent::kStop;
    }
    if (fds[1].revents & POLLIN) {
      WatchEvent e = ReadChanges(w);
      if (e != WatchEvent::kQuiet) return e;
    }
  }
}

WatchedPresence Presence(const FileWatch& w, std::uint64_t* size) {
  FileWatch probe;
  probe.dosPath = w.dosPath;
  std::string folder = HostFolder(probe);
  if (folder.empty() || !IsDirectory(folder)) return WatchedPresence::kNoFolder;
  struct stat st {};
  if (stat((folder + "/" + probe.fileName).c_str(), &st) != 0 || S_ISDIR(st.st_mode)) return WatchedPresence::kNoFile;
  if (size != nullptr) *size = static_cast<std::uint64_t>(st.st_size);
  return WatchedPresence::kFile;
}

void CloseWatch(FileWatch& w) {
  if (w.signals >= 0) {
    // A stop that came while ending is taken as the one already being
    // obeyed, not delivered after the watch.
    struct signalfd_siginfo info {};
    while (read(w.signals, &info, sizeof info) > 0) {
    }
    close(w.signals);
    w.signals = -1;
    pthread_sigmask(SIG_SETMASK, &g_heldBefore, nullptr);
  }
  if (w.changes >= 0) close(w.changes);
  w.changes = -1;
  w.watchId = -1;
}

}  // namespace platform
