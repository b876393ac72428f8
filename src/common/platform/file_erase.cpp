// Removing files by their DOS names on POSIX: only a regular file goes.
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "common/platform/dos_error.h"
#include "common/platform/dos_file.h"
#include "common/platform/dos_path.h"
#include "common/platform/host_open.h"

namespace platform {

int EraseStale(std::string_view name) {
  // Every spelling of the name is removed, one at a time, as long as it
  // is a regular file; anything else in its place is left as it is.
  if (!DeviceOfPath(name).empty()) return kAccessDenied;  // a device is never a file to remove
  for (int round = 0; round < 64; ++round) {
    auto host = HostPath(name);
    if (!host) return kFileNotFound;
    struct stat st {};
    if (lstat(host->c_str(), &st) != 0) return errno == ENOENT ? kOk : OpenErrorOf(errno, *host);
    if (!S_ISREG(st.st_mode)) return kAccessDenied;
    if (::unlink(host->c_str()) != 0) return DosErrorFromErrno(errno, true);
    ForgetListings();
  }
  return kAccessDenied;
}

int Erase(std::string_view name) {
  if (!DeviceOfPath(name).empty()) return kAccessDenied;
  auto host = HostPath(name);
  if (!host) return kFileNotFound;
  struct stat st {};
  if (lstat(host->c_str(), &st) == 0 && S_ISDIR(st.st_mode)) return kAccessDenied;
  if (::unlink(host->c_str()) != 0) return OpenErrorOf(errno, *host);
  ForgetListings();
  return kOk;
}

}  // namespace platform
