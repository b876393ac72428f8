// A whole made-up system on drive C: for the hostile cases, and runs of the
// programs in forked children that may not take longer than 10 s: a run
// that hangs is killed by the alarm and reported, never waited for.
// Windows has no fork: there a run is made in the test's own process, its
// screen and error lines caught as the programs' tests catch them.
#pragma once

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "bytes/byte_writer.h"
#include "common/platform/console.h"
#include "common/platform/dos_path.h"
#include "common/platform/dos_time.h"
#include "common/platform/program.h"
#include "common/platform/stop_signals.h"
#include "scrivane/scrivane.h"
#include "quillbox/converters.h"
#include "quillbox/status_line.h"
#include "callmark/callmark.h"
#include "grabwise/grabwise.h"
#include "support/fd_sys.h"
#include "support/temp_dir.h"

namespace hostile {

using testsupport::Bytes;

// How a run in a child ended.
struct Outcome {
  bool finished = false;  // false: still running when the alarm went off
  int code = -1;          // the exit code, or 128 + the signal that ended it
  std::string out;
  std::string err;
  bool operator==(const Outcome&) const = default;
};

inline std::ostream& operator<<(std::ostream& os, const Outcome& o) {
  if (!o.finished) return os << "{hung: killed after 10 s}";
  return os << "{code " << o.code << ", out \"" << o.out << "\", err \"" << o.err << "\"}";
}

inline constexpr unsigned kAlarmSeconds = 10;

// A process's id, as the new files' names carry it.
using ProcessId = std::int64_t;

#ifdef _WIN32

inline ProcessId OwnProcessId() { return static_cast<ProcessId>(GetCurrentProcessId()); }

// Runs `body` in `cwd` in this process, its screen and its error lines
// caught; what the folders held before is forgotten as in a new process.
// A run that hangs is ended by the test's own time limit.
inline Outcome InChild(const std::filesystem::path&, const std::filesystem::path& cwd,
                       const std::function<int()>& body) {
  Outcome o;
  const std::filesystem::path previous = std::filesystem::current_path();
  std::filesystem::current_path(cwd);
  platform::ForgetListings();
  platform::console::ForceTerminal(false);  // as a file or a pipe
  platform::console::ForceAnsi(false);
  platform::console::CaptureTo(&o.out);
  platform::CaptureErrors(&o.err);
  o.code = body();
  o.finished = true;
  platform::CaptureErrors(nullptr);
  platform::console::CaptureTo(nullptr);
  platform::console::ForceAnsi(std::nullopt);
  platform::console::ForceTerminal(std::nullopt);
  platform::ForgetListings();
  platform::SetClockForTest(std::nullopt);  // a run's own clock ends with it
  std::filesystem::current_path(previous);
  return o;
}

#else

inline ProcessId OwnProcessId() { return static_cast<ProcessId>(getpid()); }

// Runs `body` in a forked child in `cwd`, its standard output and error in
// files of `dir`; the child ends with what `body` returns.
inline Outcome InChild(const std::filesystem::path& dir, const std::filesystem::path& cwd,
                       const std::function<int()>& body) {
  // Named by the parent's id, so that runs started in parallel keep theirs apart.
  const std::string tag = std::to_string(getpid());
  const std::filesystem::path outFile = dir / (".child-out-" + tag), errFile = dir / (".child-err-" + tag);
  pid_t pid = fork();
  if (pid == 0) {
    int out = open(outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    int err = open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (out < 0 || err < 0 || dup2(out, 1) < 0 || dup2(err, 2) < 0 || chdir(cwd.c_str()) != 0) _exit(99);
    platform::ForgetListings();  // what the parent saw of the folders
    rlimit noCore{0, 0};
    setrlimit(RLIMIT_CORE, &noCore);  // a quit signal leaves no core file in the test's folders
    std::signal(SIGALRM, SIG_DFL);
    alarm(kAlarmSeconds);
    _exit(body());
  }
  Outcome o;
  int status = 0;
  if (pid < 0 || waitpid(pid, &status, 0) != pid) return o;
  o.finished = !(WIFSIGNALED(status) && WTERMSIG(status) == SIGALRM);
  o.code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  o.out = testsupport::ReadFile(outFile);
  o.err = testsupport::ReadFile(errFile);
  std::filesystem::remove(outFile);
  std::filesystem::remove(errFile);
  return o;
}

#endif

// A program run as its executable runs it (handlers, exit and all).
inline int RunWhole(std::vector<std::string> args, const platform::ProgramBody& body) {
#ifdef _WIN32
  // RunMain there takes the command line from the system, which is the
  // test's own: the run's arguments go to RunProgram, with RunMain's
  // set-up and end around it.
  platform::KeepStandardFilesOpen();
  platform::InstallStopHandlers();
  const int code = platform::RunProgram(args, body, true);
  platform::RemoveUncommittedFiles();
  return code;
#else
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  return platform::RunMain(static_cast<int>(args.size()), argv.data(), body);
#endif
}

// The conversions' progress lines are not printed; their failures are.
struct PrintingStatus final : quillbox::StatusLine {
  void ShowProgress(std::string_view) override {}
};
inline void PrintFailure(const quillbox::Failure& failure) {
  if (!failure) return;
#ifdef _WIN32
  platform::console::WriteLine("failure: " + *failure);
  platform::console::Flush();
#else
  std::string line = "failure: " + *failure + "\n";
  ssize_t n = write(1, line.data(), line.size());
  (void)n;
#endif
}

inline constexpr std::time_t kOldTime = 700000000;     // 8 March 1992
inline constexpr std::time_t kCallerTime = 740154622;  // 15 June 1993

inline void SetModified(const std::filesystem::path& p, std::time_t t) {
#ifdef _WIN32
  std::error_code ec;
  std::filesystem::last_write_time(p, std::chrono::file_clock::from_sys(std::chrono::system_clock::from_time_t(t)), ec);
#else
  struct timespec times[2] = {{t, 0}, {t, 0}};
  utimensat(AT_FDCWD, p.c_str(), times, 0);
#endif
}

// A LastCall.BBS record of the BBS: line, name, location, the two words.
inline Bytes RaCaller(std::uint8_t line, const std::string& name, std::uint16_t a) {
  Bytes r(118, 0x33);
  r.U8(0, line).P(1, name).P(73, "Oslo").U16(99, a).U16(101, 1);
  return r;
}

// Every program's files: FD.Sys (system directory, request directory
// list, alias list), the mailer's last-call
// file and history, a task file, a request list, a BBS caller file, and
// the area files of a BBS and a tosser.
struct System {
  testsupport::TempDir root;
  testsupport::ScopedEnv tz{"TZ", "UTC"};
  testsupport::ScopedEnv drive{"DOSDRIVE_C", root.str()};
  testsupport::ScopedEnv im{"IM", "C:\\IM"};
  testsupport::ScopedEnv ra{"RA", "C:\\RA"};
  testsupport::ScopedEnv qbbs{"QBBS", "C:\\QBBS"};
  testsupport::ScopedEnv fmail{"FMAIL", "C:\\FMAIL"};
  testsupport::ScopedEnv noColour{"NO_COLOR", "1"};

  System() {
#ifdef _WIN32
    _tzset();
#else
    tzset();
#endif
    using namespace testsupport;
    Put("IM/FD.Sys", FdSys({{kFdSysSystemDirectory, "C:\\IM\\SYSTEM"},
                            {kFdSysRequestDirectoryList, "C:\\IM\\REQDIRS.LST"},
                            {kFdSysRequestAliasList, "C:\\IM\\ALIAS.LST"}}));
    Put("IM/SYSTEM/LastCall.IM", Bytes(84, 0xEE));
    SetModified(Path("IM/SYSTEM/LastCall.IM"), kOldTime);
    Put("IM/SYSTEM/Inbound.HIS", Bytes());
    Put("IM/SYSTEM/Mailer.001", Bytes(302, 0).Z(0, "C:\\IM\\PKT\\", 71));
    Put("IM/SYSTEM/Request.Cfg", Bytes(59, 0).Z(0, "C:\\FILES\\B.ZIP", 41).Z(41, "SECRET", 17).U8(58, 1));
    Put("IM/REQDIRS.LST", Bytes().Raw(0, "C:\\FILES\r\n"));
    Put("IM/ALIAS.LST", Bytes().Raw(0, "MAGIC C:\\FILES\\A.ZIP\r\n"));
    Put("IM/IntrMail.TCF", Bytes().Raw(0, "the previous export\r\n"));
    Put("FILES/A.ZIP", Bytes(10, 0x41));
    Put("RA/LastCall.BBS", RaCaller(1, "Ann One", 10));
    SetModified(Path("RA/LastCall.BBS"), kCallerTime);
    Put("RA/Messages.RA", Bytes(224, 0).P(1, "Local Area"));
    Put("QBBS/MsgCfg.Dat", Bytes(148, 0).P(0, "Quick Area"));
    Put("FMAIL/FMail.CFG", Bytes(4096, 0x33).U8(1, 0x5E));
    Put("FMAIL/FMail.AR", Bytes(768, 0x44).Z(129, "ONE", 768 - 129));
    std::filesystem::create_directories(Path("work"));
  }

  std::filesystem::path Path(const std::string& rel) const { return root / rel; }
  void Put(const std::string& rel, const Bytes& b) const { testsupport::WriteFile(Path(rel), b); }
  std::string Get(const std::string& rel) const { return testsupport::ReadFile(Path(rel)); }

  Outcome Run(const std::function<int()>& body) const { return InChild(root.path, Path("work"), body); }
};

// The programs' runs over the system.
inline int Callmark(std::vector<std::string> args) {
  args.insert(args.begin(), "callmark");
  return RunWhole(std::move(args), callmark::CallmarkMain);
}
inline int Scrivane() { return RunWhole({"scrivane"}, scrivane::ScrivaneMain); }
// Saturday 25 December 1993, noon UTC: the export's date line is the same
// in every run.
inline constexpr std::time_t kRunTime = 756820800;
inline int ScrivaneAt(std::time_t now) {
  platform::SetClockForTest(now);
  return Scrivane();
}
// A run at the fixed clock, so that two runs write the same bytes.
inline int AtRunTime(const std::function<int()>& run) {
  platform::SetClockForTest(kRunTime);
  return run();
}
inline int Grabwise(std::vector<std::string> args) {
  args.insert(args.begin(), "grabwise");
  return RunWhole(std::move(args), grabwise::GrabwiseMain);
}
// One conversion as Quillbox's menu runs it, its status lines on standard
// output; Folder.Cfg in the system directory, the work file in the
// current folder.
inline int Convert(quillbox::Converter conversion) {
  quillbox::FolderSetup setup{"C:\\IM\\SYSTEM\\Folder.Cfg", "Quillbox.Dat"};
  PrintingStatus status;
  try {
    quillbox::SavePreservedFolders(setup);
    PrintFailure(conversion(setup, status));
    quillbox::DiscardWorkFile(setup);
  } catch (const platform::ProgramExit& e) {
    return e.code;
  }
  return 0;
}

// Whether a name is that of a new file written beside its target: "." and
// a process id in five base-36 digits, "~" and five random ones.
inline bool IsNewFileName(std::string_view name) {
  auto digit = [](char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z'); };
  if (name.size() != 12 || name[0] != '.' || name[6] != '~') return false;
  for (std::size_t i = 1; i < name.size(); ++i)
    if (i != 6 && !digit(name[i])) return false;
  return true;
}

// What can stand where a file is expected. Each returns false (and says
// why in `why`) where this system does not let the test make it.
enum class Kind { kFifo, kDevice, kSocket, kFolder, kLinkToFifo };

inline const char* KindName(Kind k) {
  switch (k) {
    case Kind::kFifo: return "FIFO";
    case Kind::kDevice: return "endless device";
    case Kind::kSocket: return "socket";
    case Kind::kFolder: return "folder";
    case Kind::kLinkToFifo: return "link to a FIFO";
  }
  return "?";
}

inline constexpr Kind kAllKinds[] = {Kind::kFifo, Kind::kDevice, Kind::kSocket, Kind::kFolder, Kind::kLinkToFifo};

#ifdef _WIN32

// Only a folder can stand there: the rest are POSIX's own.
inline bool Replace(const std::filesystem::path& p, Kind kind, std::string& why) {
  std::filesystem::remove_all(p);
  switch (kind) {
    case Kind::kFolder: return std::filesystem::create_directory(p);
    case Kind::kFifo:
    case Kind::kLinkToFifo: why = "needs FIFOs, which Windows does not have"; return false;
    case Kind::kDevice: why = "needs device nodes, which Windows does not have"; return false;
    case Kind::kSocket: why = "needs sockets in the file system, which Windows does not have"; return false;
  }
  return false;
}

#else

// An endless device made in the test's own folder: the zero device's
// numbers, never the machine's own /dev entry.
inline bool MakeZeroDevice(const std::filesystem::path& p, std::string& why) {
  if (mknod(p.c_str(), S_IFCHR | 0666, makedev(1, 5)) == 0) return true;
  why = std::string("device nodes cannot be made here (") + std::strerror(errno) + "): device case skipped";
  return false;
}

inline bool MakeSocket(const std::filesystem::path& p, std::string& why) {
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  if (p.string().size() >= sizeof addr.sun_path) {
    why = "socket path too long here: socket case skipped";
    return false;
  }
  std::memcpy(addr.sun_path, p.c_str(), p.string().size() + 1);
  int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  bool made = fd >= 0 && bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
  if (fd >= 0) close(fd);  // the socket's entry stays
  if (!made) why = std::string("no socket could be made (") + std::strerror(errno) + "): socket case skipped";
  return made;
}

// Puts a `kind` where the file `p` was (removed first).
inline bool Replace(const std::filesystem::path& p, Kind kind, std::string& why) {
  std::filesystem::remove_all(p);
  switch (kind) {
    case Kind::kFifo: return mkfifo(p.c_str(), 0666) == 0;
    case Kind::kDevice: return MakeZeroDevice(p, why);
    case Kind::kSocket: return MakeSocket(p, why);
    case Kind::kFolder: return std::filesystem::create_directory(p);
    case Kind::kLinkToFifo: {
      std::filesystem::path fifo = p.parent_path() / ".elsewhere-fifo";
      std::filesystem::remove(fifo);
      return mkfifo(fifo.c_str(), 0666) == 0 && symlink(fifo.c_str(), p.c_str()) == 0;
    }
  }
  return false;
}

#endif

// What identifies an entry of the file system beyond its name: its inode
// number, on Windows its file index; 0 where nothing stands.
inline std::uint64_t EntryId(const std::filesystem::path& p) {
#ifdef _WIN32
  HANDLE h = CreateFileW(p.c_str(), FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                         nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
  if (h == INVALID_HANDLE_VALUE) return 0;
  BY_HANDLE_FILE_INFORMATION info{};
  const bool known = GetFileInformationByHandle(h, &info) != 0;
  CloseHandle(h);
  return known ? (std::uint64_t{info.nFileIndexHigh} << 32) | info.nFileIndexLow : 0;
#else
  struct stat st {};
  return lstat(p.c_str(), &st) == 0 ? static_cast<std::uint64_t>(st.st_ino) : 0;
#endif
}

}  // namespace hostile
