// The holes of a sparse file on Windows. The file system tells the ranges
// it keeps data for in one FSCTL_QUERY_ALLOCATED_RANGES call, which costs
// no more than the POSIX build's SEEK_DATA, so a hole is passed over here
// too. A file is only sparse where it was made so; most have no hole.
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#include <winioctl.h>

#include "common/platform/file_holes.h"

namespace platform {

std::uint64_t PassOverHole(DosFile& f, std::uint64_t unit, std::uint64_t maxUnits) {
  if (f.fd == -1 || unit == 0 || maxUnits == 0) return 0;
  HANDLE h = reinterpret_cast<HANDLE>(f.fd);
  LARGE_INTEGER size{};
  if (!GetFileSizeEx(h, &size) || static_cast<std::uint64_t>(size.QuadPart) <= f.pos) return 0;
  const auto fileSize = static_cast<std::uint64_t>(size.QuadPart);
  // The first range of data from the position on; none: a hole to the end,
  // where a unit the file ends inside is left to the reader.
  FILE_ALLOCATED_RANGE_BUFFER query{};
  query.FileOffset.QuadPart = static_cast<LONGLONG>(f.pos);
  query.Length.QuadPart = static_cast<LONGLONG>(fileSize - f.pos);
  FILE_ALLOCATED_RANGE_BUFFER data{};
  DWORD got = 0;
  if (!DeviceIoControl(h, FSCTL_QUERY_ALLOCATED_RANGES, &query, sizeof query, &data, sizeof data, &got, nullptr) &&
      GetLastError() != ERROR_MORE_DATA)
    return 0;  // a file system that cannot tell: everything is data
  const std::uint64_t end = got >= sizeof data ? static_cast<std::uint64_t>(data.FileOffset.QuadPart) : fileSize;
  if (end <= f.pos) return 0;
  std::uint64_t units = (end - f.pos) / unit;
  if (units > maxUnits) units = maxUnits;
  f.pos += units * unit;
  return units;
}

}  // namespace platform
