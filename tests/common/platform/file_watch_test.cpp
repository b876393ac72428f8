// The file watch: what wakes it, what does not, and the stops.
#include "common/platform/file_watch.h"

#include <gtest/gtest.h>

#ifdef _WIN32
#include "common/platform/win32/stop_events.h"
#else
#include <fcntl.h>
#include <pthread.h>
#include <sys/stat.h>
#endif

#include <chrono>
#include <csignal>
#include <filesystem>

#include "bytes/byte_writer.h"
#include "common/platform/held_file.h"
#include "common/platform/program.h"
#include "support/temp_dir.h"

namespace {

using namespace testsupport;
using platform::WatchEvent;

// A watch together with the tree it looks at. The destructor closes the watch while all members
// still exist; they then go in reverse order, so the held file is closed before the drive mapping
// and the tree go.
struct Watched {
  TempDir root;
  // Must come after root, whose path it reads as it is built. It makes C:\BBS\LastCall.BBS the
  // file BBS/LastCall.BBS under root.
  ScopedEnv drive{"DOSDRIVE_C", root.str()};
  platform::FileWatch watch;
  HeldFile held;  // the file as a writer holds it open
  // Some tests close the watch themselves, so this may be the second CloseWatch on it.
  ~Watched() { platform::CloseWatch(watch); }
  int Open(const char* dosPath = "C:\\BBS\\LastCall.BBS") { return platform::OpenWatch(watch, dosPath); }
  // What the last event of the burst that comes within a second says.
  WatchEvent Next() {
    WatchEvent e = platform::WaitForChange(watch, 1000);
    // Reads on until 100 ms pass without an event. A touch never replaces what came before it:
    // written, closed, touched gives kClosed. A burst of touches alone still gives kTouched, since
    // e starts as the first event, and a first wait that stays quiet gives kQuiet at once.
    for (WatchEvent more = e; more != WatchEvent::kQuiet; more = platform::WaitForChange(watch, 100))
      if (more != WatchEvent::kTouched) e = more;
    return e;
  }
};

#ifdef _WIN32
// Windows tells a file emptied or given a stamp only as a change: its
// writer, no longer holding it, is done with it. A file opened and closed
// unchanged it does not tell at all.
constexpr WatchEvent kEmptied = WatchEvent::kClosed;
constexpr WatchEvent kStamped = WatchEvent::kClosed;
constexpr WatchEvent kClosedUnwritten = WatchEvent::kQuiet;
#else
// Here the three changes are told apart: emptying by path ends in a write with no close after it,
// a new stamp is only a touch, and a close counts even when nothing was written.
constexpr WatchEvent kEmptied = WatchEvent::kWritten;
constexpr WatchEvent kStamped = WatchEvent::kTouched;
constexpr WatchEvent kClosedUnwritten = WatchEvent::kClosed;
#endif

// Each case runs before, opens the watch, checks the presence, runs change and reads the burst.
// What before makes is there ahead of the watch, so it shows in the presence and not as an event.
TEST(FileWatch, WakesForWhatABbsDoesToItsCallerFile) {
  struct Case {
    const char* what;
    void (*before)(Watched&);
    void (*change)(Watched&);
    WatchEvent expected;
    platform::WatchedPresence presence;  // at the start
  } cases[] = {
      {"written in place", [](Watched& w) { WriteFile(w.root / "BBS/LastCall.BBS", "old"); },
       [](Watched& w) { WriteFile(w.root / "BBS/LastCall.BBS", "new"); }, WatchEvent::kClosed,
       platform::WatchedPresence::kFile},
      {"renamed over", [](Watched& w) { WriteFile(w.root / "BBS/LastCall.BBS", "old"); },
       [](Watched& w) {
         // The new contents are written under another name in the same folder. Only the rename
         // brings them to the watched name, and that alone must count as a finished write.
         WriteFile(w.root / "BBS/x.tmp", "new");
         std::filesystem::rename(w.root / "BBS/x.tmp", w.root / "BBS/LastCall.BBS");
       },
       WatchEvent::kClosed, platform::WatchedPresence::kFile},
      {"made in capitals", [](Watched& w) { std::filesystem::create_directories(w.root / "BBS"); },
       [](Watched& w) { WriteFile(w.root / "BBS/LASTCALL.BBS", "new"); }, WatchEvent::kClosed,
       platform::WatchedPresence::kNoFile},
      {"folder and file made", [](Watched&) {},
       [](Watched& w) { WriteFile(w.root / "BBS/LastCall.BBS", "new"); }, WatchEvent::kClosed,
       platform::WatchedPresence::kNoFolder},
      {"two folders made, then the file", [](Watched&) {},
       [](Watched& w) {
         std::filesystem::create_directories(w.root / "BBS");
         // An unrelated folder that appears after BBS must not keep the watch from finding the
         // file in BBS.
         std::filesystem::create_directories(w.root / "Other");
         WriteFile(w.root / "BBS/LastCall.BBS", "new");
       },
       WatchEvent::kClosed, platform::WatchedPresence::kNoFolder},
      {"written and still open", [](Watched& w) { WriteFile(w.root / "BBS/LastCall.BBS", "old"); },
       [](Watched& w) {
         // Uses the holder inside Watched because it outlives this lambda. A local one would close
         // the file on return, and the burst would end in kClosed instead of kWritten.
         w.held.Open(w.root / "BBS/LastCall.BBS");
         ASSERT_TRUE(w.held.Write("new"));
       },
       WatchEvent::kWritten, platform::WatchedPresence::kFile},
      {"emptied", [](Watched& w) { WriteFile(w.root / "BBS/LastCall.BBS", "old"); },
       [](Watched& w) { std::filesystem::resize_file(w.root / "BBS/LastCall.BBS", 0); }, kEmptied,
       platform::WatchedPresence::kFile},
      {"opened for writing and closed unwritten", [](Watched& w) { WriteFile(w.root / "BBS/LastCall.BBS", "old"); },
       [](Watched& w) { HeldFile(w.root / "BBS/LastCall.BBS").Close(); }, kClosedUnwritten,
       platform::WatchedPresence::kFile},
      {"its stamp set", [](Watched& w) { WriteFile(w.root / "BBS/LastCall.BBS", "old"); },
       [](Watched& w) {
#ifdef _WIN32
         std::filesystem::last_write_time(w.root / "BBS/LastCall.BBS", std::filesystem::file_time_type::clock::now());
#else
         // The null times set both stamps to now. The file is named by path and not opened, so no
         // close follows.
         utimensat(AT_FDCWD, (w.root / "BBS/LastCall.BBS").c_str(), nullptr, 0);
#endif
       },
       kStamped, platform::WatchedPresence::kFile},
      {"removed", [](Watched& w) { WriteFile(w.root / "BBS/LastCall.BBS", "old"); },
       [](Watched& w) { std::filesystem::remove(w.root / "BBS/LastCall.BBS"); }, WatchEvent::kRemoved,
       platform::WatchedPresence::kFile},
      {"another file of the folder", [](Watched& w) { WriteFile(w.root / "BBS/LastCall.BBS", "old"); },
       [](Watched& w) { WriteFile(w.root / "BBS/Users.BBS", "new"); }, WatchEvent::kQuiet,
       platform::WatchedPresence::kFile},
      {"only the folder made", [](Watched&) {},
       [](Watched& w) { std::filesystem::create_directories(w.root / "BBS"); }, WatchEvent::kQuiet,
       platform::WatchedPresence::kNoFolder},
  };
  for (const Case& c : cases) {
    // A new tree and watch for each case, so no file or late event reaches the next one.
    Watched w;
    c.before(w);
    ASSERT_EQ(w.Open(), 0) << c.what;
    EXPECT_EQ(platform::Presence(w.watch), c.presence) << c.what;
    c.change(w);
    EXPECT_EQ(w.Next(), c.expected) << c.what;
  }
}

TEST(FileWatch, KeepsWatchingAfterItsFolderIsReplaced) {
  Watched w;
  WriteFile(w.root / "BBS/LastCall.BBS", "old");
  ASSERT_EQ(w.Open(), 0);
  std::filesystem::remove_all(w.root / "BBS");
  // Reads the removal to its end before the folder is made again, so that its events cannot mix
  // with those of the new file.
  EXPECT_EQ(w.Next(), WatchEvent::kRemoved);
  EXPECT_EQ(platform::Presence(w.watch), platform::WatchedPresence::kNoFolder);
  WriteFile(w.root / "BBS/LastCall.BBS", "new");
  EXPECT_EQ(w.Next(), WatchEvent::kClosed);
  // A second write shows that the watch now follows the new folder itself, and did not merely
  // notice it appear.
  WriteFile(w.root / "BBS/LastCall.BBS", "newer");
  EXPECT_EQ(w.Next(), WatchEvent::kClosed);
  std::uint64_t size = 0;
  EXPECT_EQ(platform::Presence(w.watch, &size), platform::WatchedPresence::kFile);
  EXPECT_EQ(size, 5u);
}

TEST(FileWatch, AnUnmappedDriveCannotBeWatched) {
  Watched w;
  // Takes away any mapping of Q: that the environment of the test run may have.
  ScopedEnv none{"DOSDRIVE_Q", nullptr};
  std::string errors;
  platform::CaptureErrors(&errors);
  EXPECT_EQ(w.Open("Q:\\BBS\\LastCall.BBS"), 3);
  // Ends the capture while the string it writes to still exists.
  platform::CaptureErrors(nullptr);
}

#ifdef _WIN32

// A writer that keeps the file open between two parts of a record: the
// watch tells a write while the writer holds it, and its close soon after.
TEST(FileWatch, ACloseIsToldOnceTheWriterLetsTheFileGo) {
  Watched w;
  WriteFile(w.root / "BBS/LastCall.BBS", "old");
  ASSERT_EQ(w.Open(), 0);
  w.held.Open(w.root / "BBS/LastCall.BBS");
  ASSERT_TRUE(w.held.IsOpen());
  ASSERT_TRUE(w.held.Write("first part "));
  EXPECT_EQ(platform::WaitForChange(w.watch, 1000), WatchEvent::kWritten);
  // Silence alone must not pass for a close while the writer has the file open.
  EXPECT_EQ(platform::WaitForChange(w.watch, 500), WatchEvent::kQuiet) << "still held";
  ASSERT_TRUE(w.held.Write("second part"));
  EXPECT_EQ(w.Next(), WatchEvent::kWritten);
  w.held.Close();
  auto closed = std::chrono::steady_clock::now();
  EXPECT_EQ(platform::WaitForChange(w.watch, 2000), WatchEvent::kClosed);
  // The wait above allows 2 s so that a slow close is still seen; this bound then holds it to
  // under 1 s.
  EXPECT_LT(std::chrono::steady_clock::now() - closed, std::chrono::milliseconds(1000));
  std::uint64_t size = 0;
  EXPECT_EQ(platform::Presence(w.watch, &size), platform::WatchedPresence::kFile);
  // Open does not empty the file, so the first part overwrites "old" from the start: 11 + 11 = 22
  // bytes.
  EXPECT_EQ(size, 22u);
}

// Ctrl-C and Ctrl-Break, given to the control handler as the console
// gives them, come through the watch as a stop; one that came before the
// watch ended is not kept for the next.
TEST(FileWatch, CtrlCAndCtrlBreakComeThroughTheWatch) {
  for (DWORD event : {static_cast<DWORD>(CTRL_C_EVENT), static_cast<DWORD>(CTRL_BREAK_EVENT)}) {
    {
      Watched w;
      ASSERT_EQ(w.Open(), 0);
      EXPECT_TRUE(platform::win32::OnConsoleControl(event)) << event;
      EXPECT_EQ(platform::WaitForChange(w.watch, 1000), WatchEvent::kStop) << event;
      // Nobody waits for this second stop. It is still pending when the block ends and closes the
      // watch, and the next watch must stay quiet.
      EXPECT_TRUE(platform::win32::OnConsoleControl(event)) << event;
    }
    Watched next;
    ASSERT_EQ(next.Open(), 0);
    EXPECT_EQ(platform::WaitForChange(next.watch, 200), WatchEvent::kQuiet) << event;
  }
}

TEST(FileWatch, StopSignalsWaitForTheWatchAndActAsBeforeAfterIt) {
  GTEST_SKIP() << "needs signals sent by kill, which Windows does not have";
}

TEST(FileWatch, AStopSignalIgnoredAtStartStaysIgnored) {
  GTEST_SKIP() << "needs signals sent by kill, which Windows does not have";
}

#else

// A stop signal sent while the program is busy waits, and is the next event.
TEST(FileWatch, StopSignalsWaitForTheWatchAndActAsBeforeAfterIt) {
  for (int sig : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) {
    Watched w;
    ASSERT_EQ(w.Open(), 0);
    // Signal masks belong to a thread, so the signal goes to the one that opened the watch. Were
    // it not blocked there, its default action would end the test process.
    pthread_kill(pthread_self(), sig);  // held back, not taken
    EXPECT_EQ(platform::WaitForChange(w.watch, 1000), WatchEvent::kStop) << sig;
    platform::CloseWatch(w.watch);
    sigset_t now;
    // With a null set this changes nothing and only reads the mask. The signal must be unblocked
    // again after CloseWatch, and the wait must have consumed it, or unblocking would deliver it.
    pthread_sigmask(SIG_BLOCK, nullptr, &now);
    EXPECT_FALSE(sigismember(&now, sig)) << sig;
  }
}

// One ignored when the watch starts (nohup) is not taken for a stop.
TEST(FileWatch, AStopSignalIgnoredAtStartStaysIgnored) {
  for (int sig : {SIGHUP, SIGINT}) {
    struct sigaction ignore {}, before {};
    ignore.sa_handler = SIG_IGN;
    // Has to come before Open, as what counts is whether the signal is ignored when the watch
    // starts.
    sigaction(sig, &ignore, &before);
    Watched w;
    ASSERT_EQ(w.Open(), 0);
    pthread_kill(pthread_self(), sig);
    EXPECT_EQ(platform::WaitForChange(w.watch, 200), WatchEvent::kQuiet) << sig;
    // Closes the watch while the signal is still ignored. With the old action back first, a signal
    // left pending could end the process once unblocked.
    platform::CloseWatch(w.watch);
    sigaction(sig, &before, nullptr);
  }
}

#endif

}  // namespace
