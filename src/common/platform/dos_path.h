// DOS path texts mapped onto host paths.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// Maps a DOS path text (code page 437) to a host path (UTF-8):
// "\" and "/" both separate; a leading drive "C:" maps to DOSDRIVE_C;
// each component matches an entry of the same name, else the first entry
// equal without regard to case (A to Z) in byte order, else stays as
// spelt. Empty when the drive is not mapped (a hint naming the variable
// goes to standard error, once per drive).
// A path that exists as spelt is taken at once; only otherwise are the
// folders searched, each read once per run.
std::optional<std::string> HostPath(std::string_view dosPath);

// The host path a file is created by: HostPath, except that a last name
// matching no entry under any spelling is upper-cased (A to Z), as DOS
// stores a new name. The folders on the way keep their spelling on disk.
std::optional<std::string> NewFilePath(std::string_view dosPath);

// A DOS path split into the host folder it starts from and its components
// (UTF-8), once for a caller that tries the spelling first and searches
// only when that fails. False when its drive is not mapped (the hint as
// above).
// As DOS reads a path: ".." never climbs above a drive's root, a trailing
// dot on a name is dropped, and a last name that is a DOS device (NUL,
// CON, AUX, PRN, COM1 to COM9, LPT1 to LPT9, with any extension) names
// that device, never a host file.
struct SplitPath {
  std::string base;
  bool absolute = false;
  bool trailing = false;  // ends with a separator
  std::vector<std::string> components;
  std::string device;     // "NUL", "COM1", ...: the device the path names
};
bool SplitDosPath(std::string_view dosPath, SplitPath& out);

// The DOS device a name is ("NUL", "LPT1"), without regard to case and
// extension; empty for any other name.
std::string DeviceName(std::string_view name);

// The device a DOS path names, as SplitDosPath finds it; empty when none
// (or when its drive is not mapped).
std::string DeviceOfPath(std::string_view dosPath);

// The host path as spelt: the drive mapped and separators folded, with no
// look at the disk.
std::string SpeltPath(const SplitPath& split);
// The host path found step by step (the case-blind search), without first
// trying the spelling. `speltAbsent`: the caller has just seen (lstat) that
// the spelling is no entry, so that look is not made again.
std::string SearchedPath(const SplitPath& split, bool speltAbsent);

// Drops the folder listings kept by the search: at the start of a run or a
// watch step, and whenever the program itself creates, renames or removes
// an entry.
void ForgetListings();

// The DOS form of a host path: under a mapped drive "C:\WC\MAKEWILD.DAT"
// (upper-cased), elsewhere the absolute host path, in code page 437. On
// Windows a drive that no DOSDRIVE_x maps is elsewhere: its paths are
// Windows paths and are given as such; a path elsewhere on a drive whose
// letter a DOSDRIVE_x maps is given as \\?\C:\..., which no mapping reads.
std::string DosFormOfHostPath(std::string_view hostPath);

// Whether a folder setting is a host path, used whole rather than cut as a
// DOS text: one that begins with "/"; on Windows also a network path
// ("\\server\share\...") and a path on a drive that no DOSDRIVE_x maps,
// since that drive is Windows' own and the text names it as it stands.
bool IsHostPathText(std::string_view text);

}  // namespace platform
