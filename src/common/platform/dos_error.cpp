/*
 * Maps host failures to DOS error numbers and remembers the reason behind the latest one. Each
 * recording call replaces the whole remembered state, so HostReason must be asked before another
 * failure is recorded or the reason is forgotten.
 */
#include "common/platform/dos_error.h"

#include <cerrno>
#include <cstring>
#include <utility>

namespace platform {

namespace {

int g_reasonCode = 0;
int g_reasonErrno = 0;
std::string g_reasonText;  // the host's words, where it gives no errno

int DosErrorOf(int err, bool writing) {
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
    // A full disk (ENOSPC) lands here: 101 when writing, 100 otherwise.
    default: return writing ? kDiskWriteError : kDiskReadError;
  }
}

}  // namespace

int DosErrorFromErrno(int err, bool writing) {
  const int code = DosErrorOf(err, writing);
  g_reasonCode = code;
  g_reasonErrno = err;
  // HostReason prefers the text to the errno, so an old text left here would hide the new reason.
  g_reasonText.clear();
  return code;
}

int KeepHostReason(int code, std::string reason) {
  g_reasonCode = code;
  g_reasonErrno = 0;
  g_reasonText = std::move(reason);
  return code;
}

std::string HostReason(int code) {
  // A reason is given only for the code it was recorded with: after 101 was kept, asking for 100
  // yields nothing.
  if (code == kOk || code != g_reasonCode) return {};
  if (!g_reasonText.empty()) return g_reasonText;
  // Reached with 0 when KeepHostReason was given an empty reason; strerror(0) would describe no
  // failure.
  if (g_reasonErrno == 0) return {};
  return std::strerror(g_reasonErrno);
}

void ForgetHostReason() {
  g_reasonCode = 0;
  g_reasonErrno = 0;
  g_reasonText.clear();
}

std::string_view ErrorText(int code) {
  switch (code) {
    case 2: return "file not found";
    case 3: return "path not found";
    case 4: return "too many open files";
    case 5: return "file access denied";
    case 100: return "disk read error";
    case 101: return "disk write error";
    case 102: return "file not assigned";
    case 103: return "file not open";
    case 104: return "file not open for input";
    case 105: return "file not open for output";
    default: return "input/output error";
  }
}

}  // namespace platform
