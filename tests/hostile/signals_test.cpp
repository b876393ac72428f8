// Rule: a signal ignored at start stays ignored, and the write goes on to
// the end; a stop signal that is not ignored ends the run, removes the new
// file and keeps the old one. Quillbox's way out: the terminal given back,
// the work file removed, exit code 128 + the signal.
#include <gtest/gtest.h>

#include "common/platform/dos_error.h"
#include "common/platform/stop_signals.h"
#include "scrivane/export_file.h"
#include "quillbox/folder_file.h"
#include "hostile/hostile_fixture.h"

#ifdef _WIN32

namespace {

// Windows stops a program with Ctrl-C, Ctrl-Break or by closing its
// console; no signal can be sent to a process.
constexpr const char* kNeedsKill = "needs signals sent by kill, which Windows does not have";

TEST(Signals, IgnoredAtStartTheWriteGoesOnElseTheOldFileStays) { GTEST_SKIP() << kNeedsKill; }
TEST(Signals, AnExportUnderIgnoredInterruptsIsWhole) { GTEST_SKIP() << kNeedsKill; }
TEST(Signals, ExitOnSignalRestoresRemovesTheWorkFileAndEndsWith128PlusTheSignal) { GTEST_SKIP() << kNeedsKill; }

}  // namespace

#else

namespace {

using hostile::Outcome;
using hostile::System;

constexpr int kStops[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};

// The two safe rewrites, by the programs' own writers, with the signal
// sent to the run halfway through: after a first part is written to the
// new file and before it is committed.
struct Writer {
  const char* file;
  const char* folder;
  void (*halfway)(int sig);
};

void ExportHalfway(int sig) {
  scrivane::ExportFile out;
  scrivane::CreateExport(out, "C:\\IM\\IntrMail.TCF");
  // More than one 64 KiB write's worth before the signal, so that part of
  // the export is on disk in the new file when it comes.
  for (int i = 0; i < 2000; ++i) scrivane::AppendLine(scrivane::ExportText(out), std::string(40, 'a'));
  scrivane::WriteOut(out);
  kill(getpid(), sig);
  scrivane::AppendLine(scrivane::ExportText(out), "second half");
  scrivane::WriteOut(out);
  scrivane::FinishExport(out);
}

// The area file read as two records, a folder each: the signal comes
// after the first folder is written, before the second.
void FoldersHalfway(int sig) {
  quillbox::FolderSetup setup{"C:\\IM\\SYSTEM\\Folder.Cfg", "Quillbox.Dat"};
  platform::DosFile areas;
  if (platform::OpenFile(areas, "C:\\RA\\Messages.RA", 1, platform::kModeReadOnly) != platform::kOk) _exit(90);
  hostile::PrintingStatus status;
  const quillbox::Failure failure = quillbox::WriteFolderFile(
      setup, status,
      {.progress = "",
       .file = areas,
       .recordSize = 224 / 2,
       .folderOf = [sig](quillbox::ByteSpan, std::uint64_t position) {
         if (position == 2) kill(getpid(), sig);
         return std::optional<quillbox::FolderRecord>(quillbox::FolderRecord{});
       }});
  if (failure) _exit(91);
}

const Writer kWriters[] = {
    {"IM/IntrMail.TCF", "IM", ExportHalfway},
    {"IM/SYSTEM/Folder.Cfg", "IM/SYSTEM", FoldersHalfway},
};

int NewFiles(const System& s, const char* folder) {
  int n = 0;
  for (const auto& e : std::filesystem::directory_iterator(s.Path(folder)))
    n += hostile::IsNewFileName(e.path().filename().string());
  return n;
}

TEST(Signals, IgnoredAtStartTheWriteGoesOnElseTheOldFileStays) {
  for (const Writer& w : kWriters) {
    for (int sig : kStops) {
      for (bool ignored : {true, false}) {
        SCOPED_TRACE(std::string(w.file) + ", signal " + std::to_string(sig) + (ignored ? ", ignored" : ""));
        System s;
        s.Put(w.file, testsupport::Bytes().Raw(0, "old"));
        Outcome o = s.Run([&] {
          if (ignored) std::signal(sig, SIG_IGN);  // nohup, trap '' INT
          platform::InstallStopHandlers();         // what every program's start does
          w.halfway(sig);
          return 0;
        });
        ASSERT_TRUE(o.finished) << o;
        EXPECT_EQ(NewFiles(s, w.folder), 0);
        if (ignored) {
          EXPECT_EQ(o, (Outcome{true, 0, "", ""}));
          EXPECT_NE(s.Get(w.file), "old");
        } else {
          EXPECT_EQ(o.code, 128 + sig) << o;
          EXPECT_EQ(s.Get(w.file), "old");
        }
      }
    }
  }
}

// A Scrivane run under a stream of interrupts it was told to ignore runs
// to the end and writes the same export as a quiet run.
TEST(Signals, AnExportUnderIgnoredInterruptsIsWhole) {
  std::string quiet;
  {
    System s;
    ASSERT_EQ(s.Run([] { return hostile::ScrivaneAt(hostile::kRunTime); }).code, 0);
    quiet = s.Get("IM/IntrMail.TCF");
  }
  System s;
  for (int round = 0; round < 20; ++round) {
    Outcome o = s.Run([] {
      std::signal(SIGINT, SIG_IGN);
      pid_t self = getpid();
      pid_t sender = fork();
      if (sender == 0) {
        for (;;) kill(self, SIGINT);  // ends with its parent's alarm or kill
      }
      int code = hostile::ScrivaneAt(hostile::kRunTime);
      kill(sender, SIGKILL);
      return code;
    });
    ASSERT_EQ(o.code, 0) << o;
    EXPECT_EQ(s.Get("IM/IntrMail.TCF"), quiet);
    EXPECT_EQ(NewFiles(s, "IM"), 0);
  }
}

// Quillbox's way out of a signal, at the platform level: the restore step,
// the work file removed, 128 + the signal.
void Restore() {
  ssize_t n = write(1, "restored\n", 9);
  (void)n;
}

TEST(Signals, ExitOnSignalRestoresRemovesTheWorkFileAndEndsWith128PlusTheSignal) {
  for (int sig : kStops) {
    SCOPED_TRACE(sig);
    System s;
    s.Put("work/Quillbox.Dat", testsupport::Bytes(122, 1));
    Outcome o = s.Run([&] {
      platform::InstallStopHandlers();
      platform::ExitOnSignal(&Restore);
      platform::EraseOnSignal("Quillbox.Dat");
      kill(getpid(), sig);
      return 0;
    });
    EXPECT_EQ(o, (Outcome{true, 128 + sig, "restored\n", ""}));
    EXPECT_FALSE(std::filesystem::exists(s.Path("work/Quillbox.Dat")));
  }
}

}  // namespace

#endif
