// Callmark's watch: the loop in a forked child of the test, the caller file
// changed by the test as a BBS would change it, what the watch records
// read from its output and from the mailer's files.
#include <gtest/gtest.h>

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <sched.h>
#include <sys/file.h>
#include <unistd.h>
#endif

#include <chrono>
#include <csignal>
#include <thread>

#include "callmark/callmark_fixture.h"
#include "callmark/watch_child.h"
#include "common/platform/held_file.h"

namespace {

using namespace testsupport;

// A LastCall.BBS record of line 1: name at 1, location at 73, the words at 99 and 101.
Bytes RaCall(const std::string& name, const std::string& location, std::uint16_t a) {
  return Bytes(118, 0x33).U8(0, 1).P(1, name).P(73, location).U16(99, a).U16(101, 1);
}


constexpr const char* kRecorded = "  #1 RA  ";

TEST(CallmarkWatch, WaitsForTheFileToBeQuietThenRecordsEachCallOnce) {
  CallmarkSystem s;
  WriteFile(s.root / "RA/LastCall.BBS", RaCall("Old Caller", "Nowhere", 5));
  SetModified(s.root / "RA/LastCall.BBS", kOldTime - 10);
  WatchChild w(s, {"--watch", "#1", "RA", "/History"});
  ASSERT_TRUE(w.WaitFor("     Waiting for calls in C:\\RA\\LastCall.BBS\n")) << w.text;
  EXPECT_EQ(w.text.find("Callmark ∙ InterMail/Remote Access Last Caller Utility ∙ v .90\n"), 0u) << w.text;
  EXPECT_TRUE(w.StaysQuiet(300)) << "nothing is recorded before a change: " << w.text;

  // A BBS writing the file in three goes: one update, with what it wrote last.
  WriteFile(s.root / "RA/LastCall.BBS", RaCall("Ann", "Oslo", 10));
  Pause(250);
  WriteFile(s.root / "RA/LastCall.BBS", RaCall("Bea", "Bergen", 11));
  Pause(250);
  WriteFile(s.root / "RA/LastCall.BBS", RaCall("Cid", "Troms\x94", 12));
  auto lastWrite = Clock::now();
  ASSERT_TRUE(w.WaitFor(kRecorded)) << w.text << w.Errors();
  auto waited = Clock::now() - lastWrite;
  EXPECT_GE(waited, std::chrono::milliseconds(950));
  EXPECT_NE(w.text.find(std::string(kRecorded) + "Cid, Troms\xC3\xB6\n"), std::string::npos) << w.text;
  EXPECT_EQ(ReadFile(s.Sys("LastCall.IM")).substr(0, 4), std::string("\x1E" "Cid", 4));
  EXPECT_EQ(ReadFile(s.Sys("Inbound.HIS")).size(), 102u);

  // The next call.
  WriteFile(s.root / "RA/LastCall.BBS", RaCall("Dan", "", 13));
  ASSERT_TRUE(w.WaitFor(kRecorded, 2)) << w.text << w.Errors();
  EXPECT_NE(w.text.find(std::string(kRecorded) + "Dan\n"), std::string::npos) << w.text;
  EXPECT_EQ(ReadFile(s.Sys("Inbound.HIS")).size(), 204u);

  // Other files of the BBS, and the watch's own writes, are no call.
  WriteFile(s.root / "RA/Users.BBS", Bytes(10, 1));
  EXPECT_TRUE(w.StaysQuiet(1600)) << w.text;
  EXPECT_EQ(ReadFile(s.Sys("Inbound.HIS")).size(), 204u);
  EXPECT_EQ(w.Stop(), 0);
  EXPECT_EQ(w.Errors(), "");
}

// The file as a BBS may come to write it: renamed over the old one, made
// after the watch started, its folder made later, spelt in capitals.
TEST(CallmarkWatch, SeesAFileReplacedOrMadeLater) {
  struct Case {
    const char* what;
    void (*before)(CallmarkSystem&);
    const char* waiting;
    void (*call)(CallmarkSystem&);
  } cases[] = {
      {"renamed over the old one",
       [](CallmarkSystem& s) { WriteFile(s.root / "RA/LastCall.BBS", RaCall("Old", "", 5)); },
       "     Waiting for calls in C:\\RA\\LastCall.BBS\n",
       [](CallmarkSystem& s) {
         WriteFile(s.root / "RA/LastCall.new", RaCall("Ann", "Oslo", 10));
         std::filesystem::rename(s.root / "RA/LastCall.new", s.root / "RA/LastCall.BBS");
       }},
      {"made later", [](CallmarkSystem& s) { std::filesystem::create_directories(s.root / "RA"); },
       "     Waiting for C:\\RA\\LastCall.BBS to be made\n",
       [](CallmarkSystem& s) { WriteFile(s.root / "RA/LASTCALL.BBS", RaCall("Ann", "Oslo", 10)); }},
      {"its folder made later", [](CallmarkSystem&) {},
       "     Waiting for the folder of C:\\RA\\LastCall.BBS to be made\n",
       [](CallmarkSystem& s) { WriteFile(s.root / "RA/LastCall.BBS", RaCall("Ann", "Oslo", 10)); }},
      {"its folder replaced",
       [](CallmarkSystem& s) { WriteFile(s.root / "RA/LastCall.BBS", RaCall("Old", "", 5)); },
       "     Waiting for calls in C:\\RA\\LastCall.BBS\n",
       [](CallmarkSystem& s) {
         std::filesystem::remove_all(s.root / "RA");
         Pause(100);
         WriteFile(s.root / "RA/LastCall.BBS", RaCall("Ann", "Oslo", 10));
       }},
  };
  for (const Case& c : cases) {
    CallmarkSystem s;
    c.before(s);
    WatchChild w(s, {"--watch", "#1", "ra", "/history"});
    ASSERT_TRUE(w.WaitFor(c.waiting)) << c.what << ": " << w.text;
    c.call(s);
    EXPECT_TRUE(w.WaitFor(std::string(kRecorded) + "Ann, Oslo\n")) << c.what << ": " << w.text << w.Errors();
    EXPECT_EQ(ReadFile(s.Sys("LastCall.IM")).substr(0, 4), std::string("\x1E" "Ann", 4)) << c.what;
    EXPECT_EQ(ReadFile(s.Sys("Inbound.HIS")).size(), 102u) << c.what;
    EXPECT_EQ(w.Stop(), 0) << c.what;
  }
}

// A writer at work on the caller file: opened in place, written in pieces,
// closed when it says so.
struct Writer {
  HeldFile file;
  Writer() = default;
  explicit Writer(const std::filesystem::path& p, bool append = false) : file(p, append) {}
  void Open(const std::filesystem::path& p) { file.Open(p); }
  void Write(const std::string& bytes) { EXPECT_TRUE(file.Write(bytes)); }
  void Close() { file.Close(); }
};

// The watch records a call once its writer is done with the file: closed
// and then a quiet second, or silent for 10 s without a close. A file of a
// size no finished caller file has, or no file, is waited for without a
// word of error.
TEST(CallmarkWatch, WaitsForTheWriterToFinish) {
  const std::string ann = RaCall("Ann", "Oslo", 10).Str();
  struct Case {
    const char* what;
    bool callBefore;  // the call in the file before the watch starts, else an older one
    // Changes the file as a BBS does (`open` for a writer that keeps it
    // open); the time its writer was done.
    Clock::time_point (*write)(CallmarkSystem&, WatchChild&, const std::string& call, Writer& open);
    int waitsMs;          // from the writer's end to the record, at least
    const char* waiting;  // a line shown once on the way, or nullptr
  } cases[] = {
      {"written in two pieces with a pause, then closed", false,
       [](CallmarkSystem& s, WatchChild& w, const std::string& call, Writer&) {
         Writer bbs(s.root / "RA/LastCall.BBS");
         bbs.Write(call.substr(0, 60));
         EXPECT_TRUE(w.StaysQuiet(1500)) << "half a record, still open: " << w.text;
         bbs.Write(call.substr(60));
         EXPECT_TRUE(w.StaysQuiet(1500)) << "whole but still open: " << w.text;
         bbs.Close();
         return Clock::now();
       },
       1000, nullptr},
      {"written and left open", false,
       [](CallmarkSystem& s, WatchChild& w, const std::string& call, Writer& open) {
         open.Open(s.root / "RA/LastCall.BBS");
         open.Write(call);
         auto wrote = Clock::now();
         EXPECT_TRUE(w.StaysQuiet(8500)) << "a writer silent for less than 10 s: " << w.text;
         return wrote;
       },
       10000, nullptr},
#ifndef _WIN32  // Windows tells no open and close that leave the file as it was
      {"opened for writing and closed unwritten", true,
       [](CallmarkSystem& s, WatchChild&, const std::string&, Writer&) {
         Writer(s.root / "RA/LastCall.BBS").Close();
         return Clock::now();
       },
       1000, nullptr},
#endif
      {"a record and a piece", false,
       [](CallmarkSystem& s, WatchChild& w, const std::string& call, Writer&) {
         WriteFile(s.root / "RA/LastCall.BBS", call + call.substr(0, 50));
         EXPECT_TRUE(w.StaysQuiet(2500)) << "not whole records: " << w.text;
         Writer bbs(s.root / "RA/LastCall.BBS", true);
         bbs.Write(call.substr(50));
         bbs.Close();
         return Clock::now();
       },
       1000, nullptr},
      {"emptied, then written", false,
       [](CallmarkSystem& s, WatchChild& w, const std::string& call, Writer&) {
         WriteFile(s.root / "RA/LastCall.BBS", "");
         EXPECT_TRUE(w.StaysQuiet(2500)) << "an empty file: " << w.text;
         WriteFile(s.root / "RA/LastCall.BBS", call);
         return Clock::now();
       },
       1000, nullptr},
      {"removed, then made anew", false,
       [](CallmarkSystem& s, WatchChild& w, const std::string& call, Writer&) {
         std::filesystem::remove(s.root / "RA/LastCall.BBS");
         EXPECT_TRUE(w.WaitFor("     Waiting for C:\\RA\\LastCall.BBS to be made\n")) << w.text;
         EXPECT_TRUE(w.StaysQuiet(1500)) << w.text;
         WriteFile(s.root / "RA/LastCall.BBS", call);
         return Clock::now();
       },
       1000, "     Waiting for C:\\RA\\LastCall.BBS to be made\n"},
  };
  for (const Case& c : cases) {
    CallmarkSystem s;
    WriteFile(s.root / "RA/LastCall.BBS", c.callBefore ? ann : RaCall("Old", "", 5).Str());
    WatchChild w(s, {"--watch", "#1", "RA", "/History"});
    ASSERT_TRUE(w.WaitFor("     Waiting for calls in C:\\RA\\LastCall.BBS\n")) << c.what << ": " << w.text;
    Writer open;
    Clock::time_point done = c.write(s, w, ann, open);
    EXPECT_TRUE(w.WaitFor(std::string(kRecorded) + "Ann, Oslo\n")) << c.what << ": " << w.text << w.Errors();
    auto waited = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - done).count();
    EXPECT_GE(waited, c.waitsMs - 50) << c.what;
    EXPECT_LT(waited, c.waitsMs + 3000) << c.what;
    EXPECT_TRUE(w.StaysQuiet(1500)) << c.what << ": one record: " << w.text;
    EXPECT_EQ(w.Count(kRecorded), 1u) << c.what << ": " << w.text;
    EXPECT_EQ(ReadFile(s.Sys("LastCall.IM")).substr(0, 4), std::string("\x1E" "Ann", 4)) << c.what;
    EXPECT_EQ(ReadFile(s.Sys("Inbound.HIS")).size(), 102u) << c.what;
    if (c.waiting != nullptr) {
      EXPECT_EQ(w.Count(c.waiting), 1u) << c.what << ": " << w.text;
    }
    EXPECT_EQ(w.text.find("Not Found!"), std::string::npos) << c.what << ": " << w.text;
    EXPECT_EQ(w.Stop(), 0) << c.what;
    EXPECT_EQ(w.Errors(), "") << c.what;
  }
}

// A failed update is reported and the watch goes on to the next call.
TEST(CallmarkWatch, AFailedUpdateIsReportedAndTheWatchGoesOn) {
  struct Case {
    const char* what;
    void (*spoil)(CallmarkSystem&);
    void (*mend)(CallmarkSystem&);
    const char* out;  // on standard output, once
  } cases[] = {
      {"missing last-call file", [](CallmarkSystem& s) { std::filesystem::remove(s.Sys("LastCall.IM")); },
       [](CallmarkSystem& s) { WriteFile(s.Sys("LastCall.IM"), Bytes(84, 0xEE)); },
       "     C:\\IM\\SYSTEM\\LastCall.IM Not Found!\n"},
      {"missing FD.Sys", [](CallmarkSystem& s) { std::filesystem::rename(s.root / "IM/FD.Sys", s.root / "FD.Off"); },
       [](CallmarkSystem& s) { std::filesystem::rename(s.root / "FD.Off", s.root / "IM/FD.Sys"); },
       "     C:\\IM\\FD.Sys Not Found!\n"},
  };
  for (const Case& c : cases) {
    CallmarkSystem s;
    WriteFile(s.root / "RA/LastCall.BBS", RaCall("Old", "", 5));
    WatchChild w(s, {"--watch", "#1", "RA"});
    ASSERT_TRUE(w.WaitFor("Waiting for calls")) << c.what << ": " << w.text;
    c.spoil(s);
    WriteFile(s.root / "RA/LastCall.BBS", RaCall("Ann", "Oslo", 10));
    EXPECT_TRUE(w.WaitFor(c.out)) << c.what << ": " << w.text;
    c.mend(s);
    SetModified(s.Sys("LastCall.IM"), kOldTime);
    WriteFile(s.root / "RA/LastCall.BBS", RaCall("Bea", "Bergen", 11));
    EXPECT_TRUE(w.WaitFor(std::string(kRecorded) + "Bea, Bergen\n")) << c.what << ": " << w.text << w.Errors();
    EXPECT_EQ(w.Count(c.out), 1u) << c.what << ": " << w.text;
    EXPECT_EQ(w.Stop(), 0) << c.what;
  }
}

#ifdef _WIN32
constexpr int kStops[] = {CTRL_C_EVENT, CTRL_BREAK_EVENT};
#else
constexpr int kStops[] = {SIGTERM, SIGINT, SIGHUP, SIGQUIT};
#endif

TEST(CallmarkWatch, StopSignalsEndTheWatchWithZero) {
  for (int sig : kStops) {
    CallmarkSystem s;
    WriteFile(s.root / "RA/LastCall.BBS", RaCall("Old", "", 5));
    WatchChild w(s, {"--watch", "#1", "RA"});
    ASSERT_TRUE(w.WaitFor("Waiting for calls")) << sig;
    EXPECT_EQ(w.Stop(sig), 0) << sig;
    // A stop while the file is still changing ends the watch before the update.
    WatchChild again(s, {"--watch", "#1", "RA", "/History"});
    ASSERT_TRUE(again.WaitFor("Waiting for calls")) << sig;
    WriteFile(s.root / "RA/LastCall.BBS", RaCall("Ann", "Oslo", 10));
    Pause(200);
    EXPECT_EQ(again.Stop(sig), 0) << sig;
    EXPECT_EQ(ReadFile(s.Sys("LastCall.IM")), std::string(84, '\xEE')) << sig;
    EXPECT_EQ(ReadFile(s.Sys("Inbound.HIS")), "") << sig;
  }
}

// Started with hang-ups ignored (nohup), the watch stays deaf to them.
TEST(CallmarkWatch, AHangUpIgnoredAtStartStaysIgnored) {
#ifdef _WIN32
  GTEST_SKIP() << "needs signals sent by kill, which Windows does not have";
#else
  CallmarkSystem s;
  WriteFile(s.root / "RA/LastCall.BBS", RaCall("Old", "", 5));
  WatchChild w(s, {"--watch", "#1", "RA"}, [] { signal(SIGHUP, SIG_IGN); });
  ASSERT_TRUE(w.WaitFor("Waiting for calls")) << w.text;
  kill(w.pid, SIGHUP);
  Pause(300);
  EXPECT_TRUE(w.Running());
  WriteFile(s.root / "RA/LastCall.BBS", RaCall("Ann", "Oslo", 10));
  EXPECT_TRUE(w.WaitFor(std::string(kRecorded) + "Ann, Oslo\n")) << w.text << w.Errors();
  EXPECT_EQ(w.Stop(SIGTERM), 0);
#endif
}

// The history file locked by the test holds the run between its two
// writes, and a stop signal comes then: it waits for the second write.
// The watch then ends with 0, a plain run as the signal ends a program.
#ifndef _WIN32
int g_historyLock = -1;  // the child must not share the test's lock
#endif

TEST(CallmarkWatch, AStopBetweenTheTwoWritesWaitsForTheSecond) {
#ifdef _WIN32
  GTEST_SKIP() << "needs signals sent by kill, which Windows does not have";
#else
  struct Case {
    const char* what;
    std::vector<std::string> args;
    int sig;
    int exitCode;
  } cases[] = {
      {"watch, SIGHUP", {"--watch", "#1", "RA", "/History"}, SIGHUP, 0},
      {"watch, SIGQUIT", {"--watch", "#1", "RA", "/History"}, SIGQUIT, 0},
      {"watch, SIGTERM", {"--watch", "#1", "RA", "/History"}, SIGTERM, 0},
      {"plain run, SIGTERM", {"#1", "RA", "/History"}, SIGTERM, 128 + SIGTERM},
      {"plain run, SIGHUP", {"#1", "RA", "/History"}, SIGHUP, 128 + SIGHUP},
      {"plain run, SIGINT", {"#1", "RA", "/History"}, SIGINT, 128 + SIGINT},
  };
  for (const Case& c : cases) {
    CallmarkSystem s;
    bool watch = c.args[0] == "--watch";
    WriteFile(s.root / "RA/LastCall.BBS", RaCall(watch ? "Old" : "Ann", watch ? "" : "Oslo", 10));
    g_historyLock = open(s.Sys("Inbound.HIS").c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_EQ(flock(g_historyLock, LOCK_EX), 0) << c.what;
    WatchChild w(s, c.args, [] { close(g_historyLock); });
    if (watch) {
      ASSERT_TRUE(w.WaitFor("Waiting for calls")) << c.what << ": " << w.text;
      WriteFile(s.root / "RA/LastCall.BBS", RaCall("Ann", "Oslo", 10));
    }
    auto end = Clock::now() + std::chrono::seconds(8);
    while (ReadFile(s.Sys("LastCall.IM")).substr(0, 4) != std::string("\x1E" "Ann", 4) && Clock::now() < end) Pause(10);
    ASSERT_EQ(ReadFile(s.Sys("LastCall.IM")).substr(0, 4), std::string("\x1E" "Ann", 4)) << c.what << w.Errors();
    kill(w.pid, c.sig);
    Pause(300);
    EXPECT_TRUE(w.Running()) << c.what;
    EXPECT_EQ(ReadFile(s.Sys("Inbound.HIS")).size(), 0u) << c.what;
    close(g_historyLock);  // the lock goes: the history record follows at once
    auto unlocked = Clock::now();
    EXPECT_EQ(w.Stop(0), c.exitCode) << c.what << ": " << w.text << w.Errors();
    EXPECT_LT(Clock::now() - unlocked, std::chrono::seconds(3)) << c.what;
    EXPECT_EQ(ReadFile(s.Sys("Inbound.HIS")).size(), 102u) << c.what;
  }
#endif
}

// With no inotify watch left to the user (a user namespace of the test's
// own whose limit is 0), the watch says so, not only a DOS error.
TEST(CallmarkWatch, NamesAnExhaustedInotifyWatchLimit) {
#ifdef _WIN32
  GTEST_SKIP() << "needs inotify and a user namespace with its own watch limit, which Windows does not have";
#else
  CallmarkSystem s;
  WriteFile(s.root / "RA/LastCall.BBS", RaCall("Old", "", 5));
  WatchChild w(s, {"--watch", "#1", "RA"}, [] {
    auto put = [](const char* file, const std::string& text) {
      int fd = open(file, O_WRONLY | O_CLOEXEC);
      bool whole = fd >= 0 && write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
      if (fd >= 0) close(fd);
      return whole;
    };
    std::string uid = "0 " + std::to_string(getuid()) + " 1\n";
    if (unshare(CLONE_NEWUSER) != 0 || !put("/proc/self/uid_map", uid) ||
        !put("/proc/sys/user/max_inotify_watches", "0"))
      _exit(77);
  });
  int code = w.Stop(0);
  if (code == 77) GTEST_SKIP() << "no user namespace with its own inotify limit here: the limit test is skipped";
  EXPECT_EQ(code, 100) << w.text;
  EXPECT_EQ(w.Errors(),
            "Runtime error 100: disk read error watching C:\\RA\\LastCall.BBS: inotify watch limit reached "
            "(sysctl fs.inotify.max_user_watches)\n");
#endif
}

#ifdef _WIN32

// The built callmark.exe, started on a console of the test's own, and a
// Ctrl-C given to that console as a keyboard gives it.
struct ConsoleWatch {
  HANDLE reader = nullptr;
  PROCESS_INFORMATION process{};
  std::string text;
  HANDLE before[3] = {GetStdHandle(STD_INPUT_HANDLE), GetStdHandle(STD_OUTPUT_HANDLE),
                      GetStdHandle(STD_ERROR_HANDLE)};

  // The test itself lets the console's stops pass.
  static BOOL WINAPI LetPass(DWORD) { return TRUE; }

  explicit ConsoleWatch(bool ctrlCIgnored, const std::wstring& arguments = L"--watch #1 RA") {
    FreeConsole();
    AllocConsole();
    SetConsoleCtrlHandler(&LetPass, TRUE);
    // Ignored here, it is ignored in the program started, as from a shell
    // that starts it so.
    if (ctrlCIgnored) SetConsoleCtrlHandler(nullptr, TRUE);
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    HANDLE writer = nullptr;
    CreatePipe(&reader, &writer, &inherit, 1 << 16);
    SetHandleInformation(reader, HANDLE_FLAG_INHERIT, 0);
    STARTUPINFOW start{};
    start.cb = sizeof start;
    start.dwFlags = STARTF_USESTDHANDLES;
    start.hStdInput = nullptr;
    start.hStdOutput = writer;
    start.hStdError = writer;
    std::wstring program = ProgramPath().wstring();
    std::wstring line = L"\"" + program + L"\" " + arguments;
    CreateProcessW(program.c_str(), line.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &start, &process);
    CloseHandle(writer);
    if (ctrlCIgnored) SetConsoleCtrlHandler(nullptr, FALSE);
  }
  ~ConsoleWatch() {
    if (process.hProcess != nullptr) {
      TerminateProcess(process.hProcess, 255);
      WaitForSingleObject(process.hProcess, 10000);
      CloseHandle(process.hProcess);
      CloseHandle(process.hThread);
    }
    CloseHandle(reader);
    FreeConsole();
    SetConsoleCtrlHandler(&LetPass, FALSE);
    SetStdHandle(STD_INPUT_HANDLE, before[0]);
    SetStdHandle(STD_OUTPUT_HANDLE, before[1]);
    SetStdHandle(STD_ERROR_HANDLE, before[2]);
  }
  ConsoleWatch(const ConsoleWatch&) = delete;
  ConsoleWatch& operator=(const ConsoleWatch&) = delete;

  // The program as the build made it; under wine a host path is on Z:.
  static std::filesystem::path ProgramPath() {
    std::string path = CALLMARK_PROGRAM;
    if (path.starts_with("/")) path = "Z:" + path;
    return std::filesystem::path(path).make_preferred();
  }
  bool WaitFor(std::string_view needle) {
    const auto end = Clock::now() + std::chrono::seconds(20);
    while (text.find(needle) == std::string::npos && Clock::now() < end) {
      DWORD ready = 0;
      if (!PeekNamedPipe(reader, nullptr, 0, nullptr, &ready, nullptr)) break;
      if (ready == 0) {
        Pause(20);
        continue;
      }
      char buf[4096];
      DWORD n = 0;
      if (!::ReadFile(reader, buf, std::min<DWORD>(ready, sizeof buf), &n, nullptr)) break;
      text.append(buf, n);
    }
    return text.find(needle) != std::string::npos;
  }
  // The exit code once the program has ended, or -1 while it runs.
  int EndsWithin(int milliseconds) {
    if (WaitForSingleObject(process.hProcess, static_cast<DWORD>(milliseconds)) != WAIT_OBJECT_0) return -1;
    DWORD code = 0;
    GetExitCodeProcess(process.hProcess, &code);
    return static_cast<int>(code);
  }
};

// A Ctrl-C at the console ends the watch with 0; one the watch was started
// to ignore leaves it watching, and it records the next call.
TEST(CallmarkWatch, ACtrlCAtTheConsoleEndsTheWatchWithZero) {
  for (bool ignored : {false, true}) {
    CallmarkSystem s;
    WriteFile(s.root / "RA/LastCall.BBS", RaCall("Old", "", 5));
    ConsoleWatch w(ignored);
    ASSERT_NE(w.process.hProcess, nullptr) << GetLastError();
    ASSERT_TRUE(w.WaitFor("Waiting for calls")) << ignored << ": " << w.text;
    ASSERT_TRUE(GenerateConsoleCtrlEvent(CTRL_C_EVENT, 0)) << GetLastError();
    if (!ignored) {
      EXPECT_EQ(w.EndsWithin(10000), 0) << w.text;
      continue;
    }
    EXPECT_EQ(w.EndsWithin(500), -1) << "a Ctrl-C ignored from the start";
    WriteFile(s.root / "RA/LastCall.BBS", RaCall("Ann", "Oslo", 10));
    EXPECT_TRUE(w.WaitFor(std::string(kRecorded) + "Ann, Oslo\n")) << w.text;
  }
}

// The history file locked, as another run holds it, keeps a plain run
// between its two writes, and a Ctrl-C comes then: it waits for the
// second write, then ends the run as Windows ends one on Ctrl-C.
TEST(CallmarkWatch, ACtrlCBetweenTheTwoWritesWaitsForTheSecond) {
  CallmarkSystem s;
  WriteFile(s.root / "RA/LastCall.BBS", RaCall("Ann", "Oslo", 10));
  HANDLE history = CreateFileW(s.Sys("Inbound.HIS").c_str(), GENERIC_READ | GENERIC_WRITE,
                               FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING, 0,
                               nullptr);
  ASSERT_NE(history, INVALID_HANDLE_VALUE);
  // The byte past any data that runs take turns on.
  OVERLAPPED lockByte{};
  lockByte.Offset = 0xFFFFFFFE;
  lockByte.OffsetHigh = 0x7FFFFFFF;
  ASSERT_TRUE(LockFileEx(history, LOCKFILE_EXCLUSIVE_LOCK, 0, 1, 0, &lockByte));
  ConsoleWatch run(false, L"#1 RA /History");
  ASSERT_NE(run.process.hProcess, nullptr) << GetLastError();
  auto end = Clock::now() + std::chrono::seconds(8);
  while (ReadFile(s.Sys("LastCall.IM")).substr(0, 4) != std::string("\x1E" "Ann", 4) && Clock::now() < end) Pause(10);
  ASSERT_EQ(ReadFile(s.Sys("LastCall.IM")).substr(0, 4), std::string("\x1E" "Ann", 4)) << run.text;
  ASSERT_TRUE(GenerateConsoleCtrlEvent(CTRL_C_EVENT, 0)) << GetLastError();
  EXPECT_EQ(run.EndsWithin(300), -1) << "the stop waits for the history record";
  EXPECT_EQ(ReadFile(s.Sys("Inbound.HIS")).size(), 0u);
  UnlockFileEx(history, 0, 1, 0, &lockByte);
  CloseHandle(history);
  EXPECT_EQ(static_cast<DWORD>(run.EndsWithin(5000)), 0xC000013AUL);  // STATUS_CONTROL_C_EXIT
  EXPECT_EQ(ReadFile(s.Sys("Inbound.HIS")).size(), 102u);
}

#endif

TEST(CallmarkWatch, WildCatNodeInfoFromMakeWild) {
  CallmarkSystem s;
  WriteFile(s.root / "WC/MakeWild.Dat", Bytes(200, 0).P(163, "C:\\WCDATA"));
  std::filesystem::create_directories(s.root / "WCDATA");
  WatchChild w(s, {"--watch", "#1", "WC"});
  ASSERT_TRUE(w.WaitFor("     Waiting for C:\\WCDATA\\NodeInfo.Dat to be made\n")) << w.text;
  EXPECT_EQ(w.text.find("Callmark ∙ InterMail/WildCat! Last Caller Utility ∙ v .90\n"), 0u) << w.text;
  // The record of node 1 at 238: name at 15, location at 41, words at 118 and 152.
  Bytes nodeInfo(2 * 238, 0);
  nodeInfo.P(238 + 15, "Wendy").P(238 + 41, "Perth").U16(238 + 118, 7).U16(238 + 152, 8);
  WriteFile(s.root / "WCDATA/NodeInfo.Dat", nodeInfo);
  EXPECT_TRUE(w.WaitFor("  #1 WC  Wendy, Perth\n")) << w.text << w.Errors();
  EXPECT_EQ(w.Stop(), 0);
}

TEST(CallmarkWatch, BadCommandLinesShowTheUsageAndEndWithOne) {
  const std::vector<std::vector<std::string>> lines = {
      {"--watch"}, {"--watch", "#1"}, {"--watch", "#1", "FAX"}, {"--watch", "#1", "fax", "/History"},
      {"--watch", "1", "RA"}, {"--watch", "#1", "PCBOARD"}, {"--watch", "RA", "#1"},
  };
  for (const auto& line : lines) {
    CallmarkSystem s;
    EXPECT_EQ(s.Run(line), 1) << line.size();
    EXPECT_NE(s.out.find("          Callmark #node bbsmode [/History]\n"), std::string::npos);
  }
  // A WildCat! watch without MakeWild.Dat cannot know its file.
  CallmarkSystem s;
  EXPECT_EQ(s.Run({"--watch", "#1", "WC"}), 1);
  EXPECT_NE(s.out.find("MakeWild.Dat Not Found!\n"), std::string::npos) << s.out;
}

}  // namespace
