// The host's part of replacing a file whole (file_replace.cpp): what the
// target is, the leftovers of gone runs, making the new file, and moving it
// over the target. Each host has its own (host_replace.cpp,
// win32/host_replace.cpp).
#pragma once

#include <cstdint>
#include <string>

#include "common/platform/dos_file.h"

namespace platform {

// The file a rewrite replaces for the target's host path, which may not
// exist yet: 0, or the DOS error (5 for anything but a regular file with
// one name the user may write).
int ResolveTarget(const std::string& host, std::string& final);

// The last name of a host path, and a name in a folder, as the host spells
// them.
std::string BaseName(const std::string& host);
std::string InFolder(const std::string& dir, const std::string& name);

// Removes the new files in `dir` that runs now gone left behind.
void RemoveLeftovers(const std::string& dir, const std::string& base);

// The id a new file's name carries.
std::uint64_t ThisProcessId();

// Creates the new file at `path`, exclusively, for reading and writing:
// 0, or the host's error code (IsExistsError tells a name already taken).
int CreateBesideHost(const std::string& path, HostFd& fd);

// Flushes and closes the new file of `f`, keeping what the target had
// (permissions and owner, or attributes), and moves it over the target;
// `f.fd` is closed either way. 0 or the DOS error.
int MoveNewFileOver(DosFile& f);

// Makes the move in the target's folder last (a no-op where the move
// itself writes through).
void SyncFolderOf(const std::string& host);

}  // namespace platform
