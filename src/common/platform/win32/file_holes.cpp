// The holes of a sparse file on Windows.
#include "common/platform/file_holes.h"

namespace platform {

// Windows: not yet
std::uint64_t PassOverHole(DosFile&, std::uint64_t, std::uint64_t) { return 0; }

}  // namespace platform
