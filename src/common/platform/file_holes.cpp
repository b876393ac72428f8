#include "common/platform/file_holes.h"

#include <unistd.h>

#include <cerrno>

namespace platform {

std::uint64_t PassOverHole(DosFile& f, std::uint64_t unit, std::uint64_t maxUnits) {
  if (f.fd < 0 || unit == 0 || maxUnits == 0) return 0;
  // Reads go by pread at the handle's own position, so moving the host
  // offset here disturbs none of them.
  const off_t data = ::lseek(f.fd, static_cast<off_t>(f.pos), SEEK_DATA);
  std::uint64_t end;
  if (data >= 0) {
    end = static_cast<std::uint64_t>(data);
  } else if (errno == ENXIO) {
    // Only a hole from here to the end of the file (or the position is
    // past the end): a unit the file ends inside is left to the reader.
    const off_t size = ::lseek(f.fd, 0, SEEK_END);
    if (size < 0) return 0;
    end = static_cast<std::uint64_t>(size);
  } else {
    return 0;  // a file system that cannot tell: everything is data
  }
  if (end <= f.pos) return 0;
  std::uint64_t units = (end - f.pos) / unit;
  if (units > maxUnits) units = maxUnits;
  f.pos += units * unit;
  return units;
}

}  // namespace platform
