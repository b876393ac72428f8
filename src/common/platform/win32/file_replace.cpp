// Replacing a file whole on Windows.
#include "common/platform/file_replace.h"

namespace platform {

// Windows: not yet
int RewriteBeside(DosFile&, std::string_view, std::uint32_t) { return 5; }
// Windows: not yet
int CommitFile(DosFile&) { return 5; }
// Windows: not yet
void DiscardFile(DosFile&) {}

}  // namespace platform
