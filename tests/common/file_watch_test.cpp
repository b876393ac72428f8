// The file watch: what wakes it, what does not, and the stop signals.
#include "common/platform/file_watch.h"

#include <gtest/gtest.h>

#include <pthread.h>

#include <csignal>
#include <filesystem>

#include "bytes/byte_writer.h"
#include "common/platform/program.h"
#include "support/temp_dir.h"

namespace {

using namespace testsupport;
using platform::WatchEvent;

// A mapped drive with a watch on it. The order of the members matters: drive takes its value from
// root, so root must be built first, and the destructor closes the watch before either of them
// goes.
struct Watched {
  TempDir root;
  ScopedEnv drive{"DOSDRIVE_C", root.str()};
  platform::FileWatch watch;
  ~Watched() { platform::CloseWatch(watch); }
  int Open(const char* dosPath = "C:\\BBS\\LastCall.BBS") { return platform::OpenWatch(watch, dosPath); }
  // The first event within a second, the events of the same burst passed over.
  WatchEvent Next() {
    WatchEvent e = platform::WaitForChange(watch, 1000);
    // One write can raise several events. They are taken until 100 ms pass without a change, so
    // that a later Next reports only what happened after this burst; kQuiet and kStop return at
    // once.
    if (e == WatchEvent::kChanged)
      while (platform::WaitForChange(watch, 100) == WatchEvent::kChanged) {
      }
    return e;
  }
};

// Runs each row on a fresh folder: before sets the scene, the watch opens, change acts, and Next
// must give the expected event.
TEST(FileWatch, WakesForWhatABbsDoesToItsCallerFile) {
  struct Case {
    const char* what;
    void (*before)(Watched&);
    void (*change)(Watched&);
    WatchEvent expected;
    platform::WatchedPresence presence;  // at the start
  } cases[] = {
      {"written in place", [](Watched& w) { WriteFile(w.root / "BBS/LastCall.BBS", "old"); },
       [](Watched& w) { WriteFile(w.root / "BBS/LastCall.BBS", "new"); }, WatchEvent::kChanged,
       platform::WatchedPresence::kFile},
      {"renamed over", [](Watched& w) { WriteFile(w.root / "BBS/LastCall.BBS", "old"); },
       [](Watched& w) {
         // The new contents arrive under another name, so the watched name changes only through
         // the rename.
         WriteFile(w.root / "BBS/x.tmp", "new");
         std::filesystem::rename(w.root / "BBS/x.tmp", w.root / "BBS/LastCall.BBS");
       },
       WatchEvent::kChanged, platform::WatchedPresence::kFile},
      {"made in capitals", [](Watched& w) { std::filesystem::create_directories(w.root / "BBS"); },
       [](Watched& w) { WriteFile(w.root / "BBS/LASTCALL.BBS", "new"); }, WatchEvent::kChanged,
       platform::WatchedPresence::kNoFile},
      {"folder and file made", [](Watched&) {},
       [](Watched& w) { WriteFile(w.root / "BBS/LastCall.BBS", "new"); }, WatchEvent::kChanged,
       platform::WatchedPresence::kNoFolder},
      {"two folders made, then the file", [](Watched&) {},
       [](Watched& w) {
         std::filesystem::create_directories(w.root / "BBS");
         std::filesystem::create_directories(w.root / "Other");
         WriteFile(w.root / "BBS/LastCall.BBS", "new");
       },
       WatchEvent::kChanged, platform::WatchedPresence::kNoFolder},
      {"another file of the folder", [](Watched& w) { WriteFile(w.root / "BBS/LastCall.BBS", "old"); },
       [](Watched& w) { WriteFile(w.root / "BBS/Users.BBS", "new"); }, WatchEvent::kQuiet,
       platform::WatchedPresence::kFile},
      {"only the folder made", [](Watched&) {},
       [](Watched& w) { std::filesystem::create_directories(w.root / "BBS"); }, WatchEvent::kQuiet,
       platform::WatchedPresence::kNoFolder},
  };
  for (const Case& c : cases) {
    Watched w;
    // This comes before Open because presence describes what the watch finds when it opens.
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
  // Taking these events here also keeps the removal from being mistaken for the write that
  // follows.
  w.Next();  // the file's removal counts as a change or not; the watch goes on
  EXPECT_EQ(platform::Presence(w.watch), platform::WatchedPresence::kNoFolder);
  WriteFile(w.root / "BBS/LastCall.BBS", "new");
  EXPECT_EQ(w.Next(), WatchEvent::kChanged);
  // A second write shows that the watch holds on to the new folder and did not merely notice its
  // arrival.
  WriteFile(w.root / "BBS/LastCall.BBS", "newer");
  EXPECT_EQ(w.Next(), WatchEvent::kChanged);
}

TEST(FileWatch, AnUnmappedDriveCannotBeWatched) {
  Watched w;
  ScopedEnv none{"DOSDRIVE_Q", nullptr};
  std::string errors;
  platform::CaptureErrors(&errors);
  // The failure is 3 here, whereas Reset on an unmapped drive gives 2.
  EXPECT_EQ(w.Open("Q:\\BBS\\LastCall.BBS"), 3);
  platform::CaptureErrors(nullptr);
}

// A stop signal sent while the program is busy waits, and is the next event.
TEST(FileWatch, StopSignalsWaitForTheWatchAndActAsBeforeAfterIt) {
  for (int sig : {SIGINT, SIGTERM}) {
    Watched w;
    ASSERT_EQ(w.Open(), 0);
    // Unless OpenWatch had blocked the signal for this thread, its default action would end the
    // whole test run here.
    pthread_kill(pthread_self(), sig);  // held back, not taken
    EXPECT_EQ(platform::WaitForChange(w.watch, 1000), WatchEvent::kStop) << sig;
    platform::CloseWatch(w.watch);
    sigset_t now;
    // With a null set, pthread_sigmask changes nothing and only reports the current mask.
    pthread_sigmask(SIG_BLOCK, nullptr, &now);
    EXPECT_FALSE(sigismember(&now, sig)) << sig;
  }
}

}  // namespace
