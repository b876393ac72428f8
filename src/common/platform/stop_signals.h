// The signals that end a run: interrupt, terminate, hang-up and quit, and
// the files a run must not leave behind when one ends it. A run they end
// leaves no half-written file; one the caller ignores (nohup, trap '' INT)
// stays ignored, and the run goes on.
#pragma once

#include <string>
#include <string_view>

namespace platform {

// The new files written beside their targets and not yet committed, kept
// in fixed slots so that a signal handler can remove them without
// allocating. A path too long for a slot, or past the 16 slots, is not
// kept (the file's own handle still removes it at a normal end).
void RememberNewFile(const std::string& host);
void ForgetNewFile(const std::string& host);
// Removes every new file not yet committed (the program is ending); safe
// in a signal handler.
void RemoveUncommittedFiles();

// Installs the handlers, once, for those of the four signals that are not
// ignored at start. A handler removes the new files not yet committed,
// then ends the program as the signal would have.
void InstallStopHandlers();

// While one lives, the four stop signals wait: writes that belong
// together (a call and its history record) are made all or none, and a
// signal that came meanwhile acts once the last one ends. One ignored at
// start stays ignored. They nest.
struct StopsHeld {
  StopsHeld();
  ~StopsHeld();
  StopsHeld(const StopsHeld&) = delete;
  StopsHeld& operator=(const StopsHeld&) = delete;
};

// From now on a stop signal ends the program at once with exit code 128 +
// the signal, after `restore` has run (it must be safe in a signal
// handler: giving the terminal back, say).
void ExitOnSignal(void (*restore)());

// The file a stop signal removes as well (a work file of the run's own);
// an empty name clears it.
void EraseOnSignal(std::string_view dosName);

}  // namespace platform
