// DOS error numbers, as the run-time error stop reports them.
#pragma once

#include <string>
#include <string_view>

namespace platform {

enum DosError : int {
  kOk = 0,
  kFileNotFound = 2,
  kPathNotFound = 3,
  kTooManyOpenFiles = 4,
  kAccessDenied = 5,
  kNoMoreFiles = 18,
  kDiskReadError = 100,
  kDiskWriteError = 101,
  kFileNotOpen = 103,
};

// The DOS error for the host's errno value after an open, read or write.
int DosErrorFromErrno(int err, bool writing = false);

// The text DOS gives an error number ("disk read error").
std::string_view ErrorText(int code);

// The host's reason behind the DOS error DosErrorFromErrno gave last ("No
// space left on device"), while `code` is that error; empty otherwise.
// The file operations that can fail forget it as they start, so the
// run-time error stop names the reason of the failure it reports only.
std::string HostReason(int code);
void ForgetHostReason();

// For a host whose errors are no errno values (Windows): `code` is the DOS
// error the caller found, `reason` the system's own words for it, kept as
// the reason HostReason gives. Returns `code`.
int KeepHostReason(int code, std::string reason);

}  // namespace platform
