// The stops that end a run on Windows: Ctrl-C, Ctrl-Break, closing the
// console.
#include "common/platform/stop_signals.h"

namespace platform {

// Windows: not yet
void RememberNewFile(const std::string&) {}
// Windows: not yet
void ForgetNewFile(const std::string&) {}
// Windows: not yet
void RemoveUncommittedFiles() {}
// Windows: not yet
void InstallStopHandlers() {}
// Windows: not yet
StopsHeld::StopsHeld() = default;
// Windows: not yet
StopsHeld::~StopsHeld() = default;
// Windows: not yet
void ExitOnSignal(void (*)()) {}
// Windows: not yet
void EraseOnSignal(std::string_view) {}

}  // namespace platform
