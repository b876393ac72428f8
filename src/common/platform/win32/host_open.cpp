// Opening host files by their DOS names on Windows.
#include "common/platform/host_open.h"

namespace platform {

// Windows: not yet
int OpenByName(std::string_view, int, HostFile&) { return 5; }
// Windows: not yet
int OpenDevice(std::string_view, int, HostFile&) { return 5; }
// Windows: not yet
int OpenRegularHost(const std::string&, int, HostFile&) { return -1; }
// Windows: not yet
int CreateNew(std::string_view, HostFile&) { return 5; }
// Windows: not yet
bool EntryExists(std::string_view) { return false; }
// Windows: not yet
int OpenErrorOf(int, const std::string&, bool) { return 5; }
// Windows: not yet
std::string ParentFolder(const std::string&) { return "."; }

}  // namespace platform
