// Waiting, asleep in the kernel, for one file to change, and for the
// signals that end a program which waits so.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

#ifdef _WIN32
struct FolderReader;
#endif

// One file watched through its folder, so that a file replaced by rename
// or created later is seen. While the folder is missing, the nearest
// folder above it that exists is watched until the folder appears.
struct FileWatch {
  int changes = -1;   // the inotify descriptor
  int signals = -1;   // a signalfd for the stop signals not ignored at start
  int watchId = -1;
  bool onFolder = false;  // armed on the file's own folder
  std::string dosPath;    // the file as the program names it
  std::string fileName;   // its host name, matched without regard to case
  int error = 0;          // the DOS error after kFailed
  std::string reason;     // the host's reason behind it, when DOS has no word for it
#ifdef _WIN32
  FolderReader* reader = nullptr;  // the folder's handle and the read under way on it
#endif
};

// What became of the file, from the last change of a burst read at once.
enum class WatchEvent {
  kWritten,  // written, emptied or created: its writer may still hold it open
  kClosed,   // closed by a writer, renamed into place, or there with its new folder
  kTouched,  // only its stamp or mode set
  kRemoved,  // removed, or renamed away
  kQuiet,    // the time ran out without a change
  kStop,     // a stop signal came
  kFailed,   // the watch could not be kept up (error in FileWatch::error)
};

// Starts the watch. From here until CloseWatch, SIGINT, SIGTERM, SIGHUP
// and SIGQUIT are held back and come only through WaitForChange, so they
// never cut into what the program is doing; one ignored at start stays
// ignored. Returns 0 or the DOS error (3 for a drive that is not mapped),
// with FileWatch::reason set where the host's reason says more.
[[nodiscard]] int OpenWatch(FileWatch& w, std::string_view dosPath);

// Sleeps until the file changes or a signal comes, at most `milliseconds`
// (negative: without a limit).
WatchEvent WaitForChange(FileWatch& w, int milliseconds);

// What there is of the file now, and its size in bytes when it is there.
enum class WatchedPresence { kFile, kNoFile, kNoFolder };
WatchedPresence Presence(const FileWatch& w, std::uint64_t* size = nullptr);

// Ends the watch; the stop signals act as before it again.
void CloseWatch(FileWatch& w);

}  // namespace platform
