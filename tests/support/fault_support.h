// Real faults for the tests of what a failing disk leaves behind: a limit
// on the size of files (a disk that fills up), a folder or file nobody may
// change (the immutable flag where the file system has it, since the tests
// may run as root, whom permission bits do not stop), and the probes that
// tell whether such a fault takes hold here.
#pragma once

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <string>
#include <system_error>

namespace testsupport {

// Writes past `bytes` fail with EFBIG for as long as this lives; SIGXFSZ
// is ignored so the write returns instead of killing the test.
struct FileSizeLimit {
  rlimit old{};
  void (*oldHandler)(int) = nullptr;
  explicit FileSizeLimit(rlim_t bytes) {
    getrlimit(RLIMIT_FSIZE, &old);
    oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit = old;
    limit.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &limit);
  }
  ~FileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);
  }
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;
};

inline bool SetImmutableFlag(const std::filesystem::path& path, bool on) {
  int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return false;
  int flags = 0;
  bool done = ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
  flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
  done = done && ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
  close(fd);
  return done;
}

// A folder or file frozen as it is: nothing may be created in, renamed
// into, removed from or written to it. Permission bits for an ordinary
// account, and the immutable flag too when running as root. `held` tells
// whether the fault really takes hold (checked by a probe write); a test
// skips when it does not.
struct Frozen {
  std::filesystem::path path;
  std::filesystem::perms oldPerms{};
  bool immutable = false;
  bool held = false;

  explicit Frozen(std::filesystem::path p) : path(std::move(p)) {
    oldPerms = std::filesystem::status(path).permissions();
    bool folder = std::filesystem::is_directory(path);
    std::filesystem::permissions(path, folder ? std::filesystem::perms(0555) : std::filesystem::perms(0444));
    if (geteuid() == 0) immutable = SetImmutableFlag(path, true);
    held = !ProbeWrites(folder);
  }
  ~Frozen() { Thaw(); }
  Frozen(const Frozen&) = delete;
  Frozen& operator=(const Frozen&) = delete;

  void Thaw() {
    if (immutable) SetImmutableFlag(path, false);
    immutable = false;
    std::error_code ec;
    std::filesystem::permissions(path, oldPerms, ec);
  }

  // Why a test cannot run here, for GTEST_SKIP.
  static std::string NotHeld() {
    return "this file system lets root write a read-only folder or file (no immutable flag): fault not testable here";
  }

 private:
  bool ProbeWrites(bool folder) const {
    if (folder) {
      std::filesystem::path probe = path / ".fault-probe";
      int fd = open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
      if (fd < 0) return false;
      close(fd);
      unlink(probe.c_str());
      return true;
    }
    int fd = open(path.c_str(), O_WRONLY | O_CLOEXEC);
    if (fd < 0) return false;
    close(fd);
    return true;
  }
};

}  // namespace testsupport
