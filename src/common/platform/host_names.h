// The host calls the DOS name rules stand on. Each build's dos_path.cpp
// gives them: the POSIX one, or the Win32 one in win32/.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace platform {

#ifdef _WIN32
inline constexpr char kHostSeparator = '\\';
// Windows has drive letters of its own, and its file names are the same
// name whatever their case.
inline constexpr bool kHostHasDrives = true;
#else
inline constexpr char kHostSeparator = '/';
inline constexpr bool kHostHasDrives = false;
#endif

// The host folder an environment variable names (UTF-8), written as the
// host writes paths; empty when unset or empty.
std::string HostFolderVariable(const std::string& name);

// Whether a host path names an entry of any kind (a link not followed).
bool HostEntryExists(const std::string& path);

// Whether a host path names an entry that is no folder (a link followed).
bool HostFileExists(const std::string& path);

enum class HostFolderState { kFolder, kNotFolder, kMissing, kUnknown };
HostFolderState StateOfHostFolder(const std::string& path);

// The names a host folder holds, "." and ".." left out, in the order the
// host gives them; false when it cannot be listed.
bool ListHostFolder(const std::string& dir, std::vector<std::string>& names);

// A host path made absolute, "." and ".." folded.
std::string AbsoluteHostPath(std::string_view path);

// An existing host path with its last name spelt as on disk.
std::string WithDiskSpelling(std::string path);

}  // namespace platform
