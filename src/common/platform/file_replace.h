// Replacing a file whole: the new contents go to a file of their own
// beside it, which takes the old one's place in one rename, or goes away.
// The old file is never left cut short, whatever stops the run.
#pragma once

#include <cstdint>
#include <string_view>

#include "common/platform/dos_file.h"

namespace platform {

// Creates a new file beside `target`, exclusively and under a name of its
// own (".PPPPP~RRRRR": the process id and random digits, 12 characters),
// for writing. A link is kept: the file
// replaced is the one it points to, which must be a regular file with one
// name the user may write, or nothing yet; else access is denied (5).
// Leftovers of runs that are gone are removed first.
[[nodiscard]] int RewriteBeside(DosFile& f, std::string_view target, std::uint32_t recordSize);

// Flushes the new file to disk and renames it over the target, keeping the
// name the target has on disk, its permissions and, where the system lets
// us, its owner and group. On failure the new file is removed.
[[nodiscard]] int CommitFile(DosFile& f);

// Removes the new file, the target untouched (as the destructor does).
void DiscardFile(DosFile& f);

}  // namespace platform
