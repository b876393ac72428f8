#include "common/platform/dos_search.h"

#include <sys/stat.h>

#include "common/platform/dos_path.h"

namespace platform {
namespace {

bool IsFile(std::string_view dosName) {
  if (!DeviceOfPath(dosName).empty()) return false;  // a device is no file to find
  auto host = HostPath(dosName);
  if (!host) return false;
  struct stat st {};
  return stat(host->c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}

}  // namespace

std::string FSearch(std::string_view name, std::string_view list, char separator) {
  if (IsFile(name)) return std::string(name);
  std::size_t start = 0;
  while (start <= list.size()) {
    std::size_t end = list.find(separator, start);
    if (end == std::string_view::npos) end = list.size();
    std::string_view dir = list.substr(start, end - start);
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
  return !full.empty() && full.front() == '/' ? full : full.substr(0, 79);
}

}  // namespace platform
