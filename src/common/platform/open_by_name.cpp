// Opening, creating and finding host files by their DOS names: the exact
// spelling first, the search only where it is missing, on the host's opens
// (host_open.cpp, win32/host_open.cpp).
#include <fcntl.h>

#include <string>
#include <utility>

#include "common/platform/dos_error.h"
#include "common/platform/dos_path.h"
#include "common/platform/host_open.h"

namespace platform {

int OpenByName(std::string_view dosName, int access, HostFile& out) {
  ForgetHostReason();
  SplitPath split;
  if (!SplitDosPath(dosName, split)) return kFileNotFound;
  if (!split.device.empty()) return OpenDevice(split.device, access, out);
  std::string host = SpeltPath(split);
  int err = OpenRegularHost(host, access, out);
  if (IsMissingError(err)) {
    // Not known absent: the open follows a link, which may dangle.
    std::string searched = SearchedPath(split, /*speltAbsent=*/false);
    if (searched != host) {
      host = std::move(searched);
      err = OpenRegularHost(host, access, out);
    }
  }
  return err == 0 ? kOk : OpenErrorOf(err, host);
}

int CreateNew(std::string_view dosName, HostFile& out) {
  ForgetHostReason();
  if (std::string device = DeviceOfPath(dosName); !device.empty()) return OpenDevice(device, O_RDWR, out);
  auto host = NewFilePath(dosName);
  if (!host) return kFileNotFound;
  const int err = CreateExclusiveHost(*host, out);
  if (IsExistsError(err)) return kAccessDenied;
  return err == 0 ? kOk : OpenErrorOf(err, *host, /*creating=*/true);
}

bool EntryExists(std::string_view dosName) {
  // A folder text ("C:", "C:\\IM\\") names no entry, as no find matches it.
  if (dosName.empty() || dosName.back() == '\\' || dosName.back() == '/' || dosName.back() == ':') return false;
  SplitPath split;
  if (!SplitDosPath(dosName, split)) return false;
  if (split.components.empty() || split.components.back() == "." || split.components.back() == "..") return false;
  if (!split.device.empty()) return false;  // a device is no entry of a folder
  const std::string spelt = SpeltPath(split);
  // An exact name is never searched past, unless it stands for nothing.
  switch (LookAtEntry(spelt)) {
    case EntryLook::kThere: return true;
    case EntryLook::kNoTarget: return false;
    case EntryLook::kAbsent: break;
  }
  const std::string searched = SearchedPath(split, /*speltAbsent=*/true);
  return searched != spelt && LookAtEntry(searched) == EntryLook::kThere;
}

}  // namespace platform
