// The holes of a sparse file: ranges the file system keeps no data for,
// which read as zero bytes. A reader whose records of zeros mean nothing
// passes over them without reading them.
#pragma once

#include <cstdint>

#include "common/platform/dos_file.h"

namespace platform {

// Moves the position of `f` past the whole units of `unit` bytes, from
// the position on, that lie in a hole, at most `maxUnits` of them; returns
// how many it passed over. Where the file system tells no holes, or the
// position is in data, that is 0 and the position stays.
std::uint64_t PassOverHole(DosFile& f, std::uint64_t unit, std::uint64_t maxUnits);

}  // namespace platform
