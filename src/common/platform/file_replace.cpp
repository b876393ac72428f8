// Replacing a file whole: the new file is made beside the target under a
// name of its own, and takes the target's place once written, or goes away.
#include "common/platform/file_replace.h"

#include <fcntl.h>

#include <chrono>
#include <cstdint>
#include <string>

#include "common/platform/dos_error.h"
#include "common/platform/dos_path.h"
#include "common/platform/host_file_io.h"
#include "common/platform/host_open.h"
#include "common/platform/host_replace.h"
#include "common/platform/new_file_name.h"
#include "common/platform/stop_signals.h"

namespace platform {

int RewriteBeside(DosFile& f, std::string_view target, std::uint32_t recordSize) {
  Release(f);
  ForgetHostReason();
  if (std::string device = DeviceOfPath(target); !device.empty()) {
    // NUL takes the new contents and is left as it is; nothing is moved.
    HostFile opened;
    if (int err = OpenDevice(device, O_RDWR, opened); err != kOk) return err;
    Adopt(f, opened.fd, target, recordSize, true);
    f.targetHostPath = kNulDevice;
    return kOk;
  }
  auto host = NewFilePath(target);
  if (!host) return kFileNotFound;
  // A link is kept, dangling or not: the new file goes where it points.
  std::string final;
  if (int err = ResolveTarget(*host, final); err != kOk) return err;
  const std::string dir = ParentFolder(final);
  RemoveLeftovers(dir, BaseName(final));
  std::string temp;
  HostFd fd = -1;
  int err = 0;
  auto random = static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
  for (int attempt = 0; attempt < 100 && !HostFdOpen(fd); ++attempt) {
    random = random * 6364136223846793005u + 1442695040888963407u;
    temp = InFolder(dir, NewFileName(ThisProcessId(), random >> 20));
    err = CreateBesideHost(temp, fd);
    if (err != 0 && !IsExistsError(err)) break;
  }
  if (!HostFdOpen(fd)) return OpenErrorOf(err, temp, /*creating=*/true);
  ForgetListings();
  Adopt(f, fd, target, recordSize, true);
  f.newHostPath = temp;
  f.targetHostPath = final;
  RememberNewFile(temp);
  return kOk;
}

int CommitFile(DosFile& f) {
  ForgetHostReason();
  if (HostFdOpen(f.fd) && f.newHostPath.empty() && f.targetHostPath == kNulDevice) {
    int hostErr = 0;
    (void)CloseHost(f.fd, /*writable=*/false, hostErr);
    f.fd = -1;
    f.targetHostPath.clear();
    return kOk;
  }
  if (!HostFdOpen(f.fd) || f.newHostPath.empty()) return kFileNotOpen;
  const int err = MoveNewFileOver(f);
  ForgetNewFile(f.newHostPath);
  ForgetListings();
  if (err != kOk)
    RemoveHostFile(f.newHostPath);
  else
    SyncFolderOf(f.targetHostPath);
  f.newHostPath.clear();
  f.targetHostPath.clear();
  return err;
}

void DiscardFile(DosFile& f) { Release(f); }

}  // namespace platform
