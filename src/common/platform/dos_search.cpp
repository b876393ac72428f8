#include "common/platform/dos_search.h"

#include "common/platform/dos_path.h"
#include "common/platform/host_names.h"

namespace platform {
namespace {

bool IsFile(std::string_view dosName) {
  if (!DeviceOfPath(dosName).empty()) return false;  // a device is no file to find
  auto host = HostPath(dosName);
  if (!host) return false;
  return HostFileExists(*host);
}

}  // namespace

std::string FSearch(std::string_view name, std::string_view list, char separator) {
  if (IsFile(name)) return std::string(name);
  std::size_t start = 0;
  while (start <= list.size()) {
    std::size_t end = list.find(separator, start);
    if (end == std::string_view::npos) end = list.size();
    std::string_view dir = list.substr(start, end - start);
    // After the last entry this lies past list.size(), which ends the loop.
    start = end + 1;
    if (dir.empty()) continue;
    std::string candidate(dir);
    if (candidate.back() != '\\' && candidate.back() != ':') candidate += '\\';
    candidate += name;
    if (IsFile(candidate)) return candidate;
  }
  return {};
}

std::string FExpand(std::string_view name) {
  auto host = HostPath(name);
  std::string full = host ? DosFormOfHostPath(*host) : std::string(name);
  // A DOS path is held in 79 characters; a host one is used whole.
  return IsHostPathText(full) ? full : full.substr(0, 79);
}

}  // namespace platform
