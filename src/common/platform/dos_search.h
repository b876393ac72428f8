// Searching a directory list for a file, and expanding a name.
#pragma once

#include <string>
#include <string_view>

namespace platform {

// The separator of the host's own folder lists (PATH): ":" on POSIX; ";"
// on Windows, whose folders begin with a drive and its colon.
#ifdef _WIN32
inline constexpr char kHostListSeparator = ';';
#else
inline constexpr char kHostListSeparator = ':';
#endif

// Looks for `name` in the current directory, then in each directory of
// `list` (separated by `separator`), joined with "\" unless the directory
// ends in "\" or ":". Returns the first candidate that exists and is no
// directory, or the empty text.
std::string FSearch(std::string_view name, std::string_view list, char separator = ';');

// The full name of a file: under a mapped drive its DOS form
// ("C:\WC\MAKEWILD.DAT"), elsewhere the absolute host path; "." and ".."
// resolved; at most 79 characters.
std::string FExpand(std::string_view name);

}  // namespace platform
