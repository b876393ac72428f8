/*
 * Folds the host's many errno values into a few DOS numbers; an unlisted one, such as ENOSPC,
 * becomes 101 when writing and 100 otherwise.
 */
#include "platform/dos_error.h"

#include <cerrno>

namespace platform {

int DosErrorFromErrno(int err, bool writing) {
  switch (err) {
    case 0: return kOk;
    case ENOENT: return kFileNotFound;
    case ENOTDIR: return kPathNotFound;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
    case ETXTBSY:
    case EEXIST: return kAccessDenied;
    case EMFILE:
    case ENFILE: return kTooManyOpenFiles;
    case EBADF: return kFileNotOpen;
    default: return writing ? kDiskWriteError : kDiskReadError;
  }
}

}  // namespace platform
