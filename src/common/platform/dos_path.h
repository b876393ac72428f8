// DOS path texts mapped onto host paths.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace platform {

// Maps a DOS path text (code page 437) to a host path (UTF-8):
// "\" and "/" both separate; a leading drive "C:" maps to DOSDRIVE_C;
// each component matches an entry of the same name, else the first entry
// equal without regard to case (A to Z) in byte order, else stays as
// spelt. Empty when the drive is not mapped (a hint naming the variable
// goes to standard error, once per drive).
std::optional<std::string> HostPath(std::string_view dosPath);

// The DOS form of a host path: under a mapped drive "C:\WC\MAKEWILD.DAT"
// (upper-cased), elsewhere the absolute host path, in code page 437.
std::string DosFormOfHostPath(std::string_view hostPath);

}  // namespace platform
