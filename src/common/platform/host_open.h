// Opening host files by their DOS names so that nothing but a regular file
// is ever opened: no FIFO to wait on, no device to read without end.
#pragma once

#ifndef _WIN32
#include <sys/stat.h>
#endif

#include <cstdint>
#include <string>
#include <string_view>

#include "common/platform/dos_file.h"

namespace platform {

#ifdef _WIN32
// What the one look at an opened file (GetFileInformationByHandle) found.
struct HostStat {
  std::uint64_t size = 0;
  std::int64_t mtime = 0;   // the last write, in seconds since 1970 (UTC)
  std::uint32_t links = 1;  // the names the file has
  bool readOnly = false;    // its read-only attribute
};
#endif

// An open host file and what the one look at its opening found.
struct HostFile {
  HostFd fd = -1;
  std::string host;  // the host path it was opened by
#ifdef _WIN32
  HostStat st{};
#else
  struct stat st {};
#endif
};

// Opens the file a DOS name names. `access` is O_RDONLY, O_WRONLY or
// O_RDWR (<fcntl.h>, on Windows too). The open never waits; a FIFO,
// device, socket or folder, a link to one included, is refused as access
// denied (5) without being opened (on Windows: a pipe, console, device or
// folder, refused once the open shows what it is).
// The name is tried as spelt first and searched for only when missing.
// Returns 0 or the DOS error.
int OpenByName(std::string_view dosName, int access, HostFile& out);

// A DOS device a path names (dos_path.h): NUL opens the host's null
// device, which reads as empty and takes every write; any other device is
// refused as access denied (5), like a file that is not a regular one.
#ifdef _WIN32
inline constexpr const char* kNulDevice = "NUL";
#else
inline constexpr const char* kNulDevice = "/dev/null";
#endif
int OpenDevice(std::string_view device, int access, HostFile& out);

// The same for a host path; the errno value (on Windows the system's error
// code), or -1 when the entry is not a regular file.
int OpenRegularHost(const std::string& host, int access, HostFile& out);

// Creates a new file for reading and writing, exclusively: never through a
// link and never over an existing entry, either of which is access denied.
// A device name opens the device as above.
int CreateNew(std::string_view dosName, HostFile& out);

// True when a DOS name (no wildcards) names an entry: a link counts by its
// target, so a dangling one does not; "." and ".." never count.
bool EntryExists(std::string_view dosName);

// The DOS error for an open of `host` that failed with `err`: a missing
// file in a folder that exists is 2, a missing folder on the way 3.
// `creating`: the open was to make the file, so a host error that DOS has
// no number for is a write error (101).
int OpenErrorOf(int err, const std::string& host, bool creating = false);

// True when a host error code of an exclusive create says the name is
// taken already.
bool IsExistsError(int err);

// The host's part of the opens by name (open_by_name.cpp): whether an
// open's error code says the file or a folder on the way is missing; an
// exclusive create of a new file (0 or the host's error code); and what
// stands at a host path.
bool IsMissingError(int err);
int CreateExclusiveHost(const std::string& host, HostFile& out);
// There (a link by its target); a name that stands for nothing (a link
// that points nowhere); or no entry at all.
enum class EntryLook { kThere, kNoTarget, kAbsent };
EntryLook LookAtEntry(const std::string& host);

// The folder a host path is in ("." for a bare name).
std::string ParentFolder(const std::string& host);

#ifdef _WIN32
// The DOS error for a Win32 error code after an open, read or write; the
// system's words for it are kept as the host's reason (dos_error.h).
int DosErrorFromWin32(unsigned long err, bool writing = false);

// OpenRegularHost for reading and writing, making the file when it is
// missing (Rewrite's open).
int OpenOrCreateRegularHost(const std::string& host, HostFile& out);

// The size and last write of an open handle's file, now (GetFileSizeEx,
// GetFileTime); false when the system tells none (a device).
bool StatHandle(HostFd fd, HostStat& st);
#endif

}  // namespace platform
