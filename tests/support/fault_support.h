// Real faults for the tests of what a failing disk leaves behind: a limit
// on the size of files (a disk that fills up), a folder or file nobody may
// change (the immutable flag where the file system has it, since the tests
// may run as root, whom permission bits do not stop), and the probes that
// tell whether such a fault takes hold here.
//
// Windows has neither: no limit on the size of a process's files, and no
// permission bits that keep a folder from being written; there the tests
// of these faults skip, with the reasons below.
#pragma once

#ifndef _WIN32
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <unistd.h>
#endif

#include <csignal>
#include <cstdint>
#include <filesystem>
#include <string>
#include <system_error>

namespace testsupport {

#ifdef _WIN32

// Does nothing: a test that needs it skips first (kWorks is false).
struct FileSizeLimit {
  static constexpr bool kWorks = false;
  static constexpr const char* kMissing = "needs a limit on the size of files, which Windows does not have";
  explicit FileSizeLimit(std::uint64_t) {}
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;
};

// Never holds: the read-only attribute does not keep a folder from being
// written, nor a file when wine runs as root.
struct Frozen {
  std::filesystem::path path;
  bool held = false;
  explicit Frozen(std::filesystem::path p) : path(std::move(p)) {}
  Frozen(const Frozen&) = delete;
  Frozen& operator=(const Frozen&) = delete;
  void Thaw() {}
  static std::string NotHeld() {
    return "needs a folder or file that permission bits keep anybody from changing, which Windows does not have";
  }
};

inline bool IsRoot() { return false; }
inline bool SetImmutableFlag(const std::filesystem::path&, bool) { return false; }

inline constexpr bool kUnreadableFiles = false;
inline constexpr const char* kNoUnreadableFile =
    "needs a file whose reads fail (the process's memory file), which Windows does not have";
inline void MakeUnreadable(const std::filesystem::path&) {}

#else

// Writes past `bytes` fail with EFBIG for as long as this lives; SIGXFSZ
// is ignored so the write returns instead of killing the test.
struct FileSizeLimit {
  static constexpr bool kWorks = true;
  static constexpr const char* kMissing = "";
  rlimit old{};
  void (*oldHandler)(int) = nullptr;
  explicit FileSizeLimit(std::uint64_t bytes) {
    getrlimit(RLIMIT_FSIZE, &old);
    oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit = old;
    limit.rlim_cur = static_cast<rlim_t>(bytes);
    setrlimit(RLIMIT_FSIZE, &limit);
  }
  ~FileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);
  }
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;
};

inline bool IsRoot() { return geteuid() == 0; }

// A file the disk cannot read, in place of `p`: a link to the process's
// own memory file, which answers a read at offset 0 with an input/output
// error.
inline constexpr bool kUnreadableFiles = true;
inline constexpr const char* kNoUnreadableFile = "";
inline void MakeUnreadable(const std::filesystem::path& p) {
  std::error_code ec;
  std::filesystem::remove(p, ec);
  std::filesystem::create_symlink("/proc/self/mem", p);
}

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
    if (IsRoot()) immutable = SetImmutableFlag(path, true);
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

#endif

}  // namespace testsupport
