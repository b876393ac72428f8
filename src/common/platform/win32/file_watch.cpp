// Waiting for one file to change on Windows.
#include "common/platform/file_watch.h"

namespace platform {

// Windows: not yet
int OpenWatch(FileWatch& w, std::string_view) {
  w.error = 5;
  return 5;
}
// Windows: not yet
WatchEvent WaitForChange(FileWatch&, int) { return WatchEvent::kFailed; }
// Windows: not yet
WatchedPresence Presence(const FileWatch&, std::uint64_t*) { return WatchedPresence::kNoFolder; }
// Windows: not yet
void CloseWatch(FileWatch&) {}

}  // namespace platform
