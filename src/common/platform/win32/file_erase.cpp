// Removing files by their DOS names on Windows: only a file on a disk goes.
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <string>

#include "common/platform/dos_error.h"
#include "common/platform/dos_file.h"
#include "common/platform/dos_path.h"
#include "common/platform/host_open.h"
#include "common/platform/win32/wide_text.h"

namespace platform {

int EraseStale(std::string_view name) {
  // The name is removed as long as it is a regular file; anything else in
  // its place is left as it is. The file system's names are blind to case,
  // but a name another program still holds may linger a moment.
  if (!DeviceOfPath(name).empty()) return kAccessDenied;  // a device is never a file to remove
  for (int round = 0; round < 64; ++round) {
    auto host = HostPath(name);
    if (!host) return kFileNotFound;
    const std::wstring wide = win32::Utf16Of(*host);
    const DWORD attributes = GetFileAttributesW(wide.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
      const DWORD err = GetLastError();
      // A missing folder on the way leaves no file either.
      return err == ERROR_FILE_NOT_FOUND || err == ERROR_PATH_NOT_FOUND ? kOk : OpenErrorOf(static_cast<int>(err), *host);
    }
    if ((attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DEVICE)) != 0)
      return kAccessDenied;
    if (!DeleteFileW(wide.c_str())) return DosErrorFromWin32(GetLastError(), true);
    ForgetListings();
  }
  return kAccessDenied;
}

int Erase(std::string_view name) {
  if (!DeviceOfPath(name).empty()) return kAccessDenied;
  auto host = HostPath(name);
  if (!host) return kFileNotFound;
  // A folder is refused as access denied, as DeleteFileW refuses it.
  if (!DeleteFileW(win32::Utf16Of(*host).c_str())) return OpenErrorOf(static_cast<int>(GetLastError()), *host);
  ForgetListings();
  return kOk;
}

}  // namespace platform
