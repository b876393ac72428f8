// Waiting, asleep in the kernel, for one file to change, and for the
// signals that end a program which waits so.
#pragma once

#include <string>
#include <string_view>

namespace platform {

// One file watched through its folder, so that a file replaced by rename
// or created later is seen. While the folder is missing, the nearest
// folder above it that exists is watched until the folder appears.
struct FileWatch {
  int changes = -1;   // the inotify descriptor
  int signals = -1;   // a signalfd for SIGINT and SIGTERM
  int watchId = -1;
  bool onFolder = false;  // armed on the file's own folder
  std::string dosPath;    // the file as the program names it
  std::string fileName;   // its host name, matched without regard to case
  int error = 0;          // the DOS error after kFailed
};

enum class WatchEvent {
  kChanged,  // the file was written, created, replaced, touched or removed
  kQuiet,    // the time ran out without a change
  kStop,     // SIGINT or SIGTERM came
  kFailed,   // the watch could not be kept up (error in FileWatch::error)
};

// Starts the watch. From here until CloseWatch, SIGINT and SIGTERM are
// held back and come only through WaitForChange, so they never cut into
// what the program is doing. Returns 0 or the DOS error (3 for a drive
// that is not mapped).
int OpenWatch(FileWatch& w, std::string_view dosPath);

// Sleeps until the file changes or a signal comes, at most `milliseconds`
// (negative: without a limit).
WatchEvent WaitForChange(FileWatch& w, int milliseconds);

// What there is of the file now.
enum class WatchedPresence { kFile, kNoFile, kNoFolder };
WatchedPresence Presence(const FileWatch& w);

// Ends the watch; the two signals act as before it again.
void CloseWatch(FileWatch& w);

}  // namespace platform
