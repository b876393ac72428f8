// The rules by which a DOS path names a host entry: drives, "." and "..",
// trailing dots, device names and the case-blind search. The host calls
// they stand on are in host_names.h.
#include <algorithm>
#include <map>
#include <set>
#include <vector>

#include "common/platform/cp437.h"
#include "common/platform/dos_path.h"
#include "common/platform/error_line.h"
#include "common/platform/host_names.h"

namespace platform {
namespace {

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

char FoldAZ(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

bool EqualFolded(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (FoldAZ(a[i]) != FoldAZ(b[i])) return false;
  return true;
}

bool HasDriveLetter(std::string_view text) {
  return text.size() >= 2 && text[1] == ':' &&
         ((text[0] >= 'A' && text[0] <= 'Z') || (text[0] >= 'a' && text[0] <= 'z'));
}

std::string DriveVariableName(char drive) { return std::string("DOSDRIVE_") + FoldAZ(drive); }

// Two host texts naming the same entry: the same bytes, or on a host whose
// names ignore case the same letters.
bool SameHostText(std::string_view a, std::string_view b) { return kHostHasDrives ? EqualFolded(a, b) : a == b; }

// Drops the separators a host path ends with, down to its root ("/", or on
// Windows "C:\").
void TrimSeparators(std::string& path) {
  const std::size_t root = kHostHasDrives && HasDriveLetter(path) ? 3 : 1;
  while (path.size() > root && path.back() == kHostSeparator) path.pop_back();
}

// Adds a component to a host path in place, with a separator between.
void AppendComponent(std::string& path, std::string_view name) {
  if (!path.empty() && path.back() != kHostSeparator) path += kHostSeparator;
  path += name;
}

// Each folder the case-blind search looks into is read once per run, kept
// sorted, and read again only after the program changed a folder itself.
struct Listing {
  bool read = false;  // false: the folder could not be listed
  std::vector<std::string> names;
};

// Looked up by a view of the path being built, so a lookup makes no text.
std::map<std::string, Listing, std::less<>>& Listings() {
  static std::map<std::string, Listing, std::less<>> listings;
  return listings;
}

const Listing& ListingOf(std::string_view dir) {
  auto& listings = Listings();
  auto found = listings.find(dir);
  if (found != listings.end()) return found->second;
  std::string key(dir);
  Listing listing;
  listing.read = ListHostFolder(key.empty() ? std::string(".") : key, listing.names);
  std::sort(listing.names.begin(), listing.names.end());
  return listings.emplace(std::move(key), std::move(listing)).first->second;
}

// Whether a folder holds `name` exactly (`joined` is the two joined): its
// listing says so at no cost; a name the listing lacks is looked for on
// the disk, since another program may have made it since the folder was
// read, unless the caller has just seen that `joined` is no entry.
bool HoldsExactly(const Listing& listing, const std::string& name, const std::string& joined, bool seenAbsent) {
  if (listing.read && std::binary_search(listing.names.begin(), listing.names.end(), name)) return true;
  return !seenAbsent && HostEntryExists(joined);
}

// The entry of a folder equal to `name` without regard to case, first in
// byte order; null when there is none.
const std::string* FoldedMatch(const Listing& listing, const std::string& name) {
  for (const std::string& entry : listing.names)
    if (EqualFolded(entry, name)) return &entry;
  return nullptr;
}

// The length of the host path as spelt, which the searched one has too:
// a case-blind match is as long as the name.
std::size_t SpeltSize(const SplitPath& split) {
  std::size_t size = split.base.size() + 1;
  for (const std::string& comp : split.components) size += comp.size() + 1;
  return size;
}

std::set<char>& HintedDrives() {
  static std::set<char> drives;
  return drives;
}

// A drive mapped to a file or to a folder that is not there is said once
// per run and value, as an unmapped one is: every path on it fails as
// missing.
void CheckDriveFolder(char drive, const std::string& var, const std::string& root) {
  static std::map<char, std::string> checked;  // the folder each drive was last checked at
  std::string& last = checked[drive];
  if (last == root) return;
  last = root;
  std::string what;
  switch (StateOfHostFolder(root)) {
    case HostFolderState::kNotFolder: what = "is not a folder"; break;
    case HostFolderState::kMissing: what = "does not exist"; break;
    default: return;
  }
  ErrorLine(std::string("Drive ") + drive + ": is mapped to " + Utf8ToCp437(root) + ", which " + what + ": set " + var +
            " to the host folder that holds it.");
}

std::string Finish(std::string path, const SplitPath& split) {
  if (path.empty()) path = split.absolute ? std::string(1, kHostSeparator) : std::string(".");
  if (split.trailing && path.back() != kHostSeparator) path += kHostSeparator;
  return path;
}

}  // namespace

bool SplitDosPath(std::string_view dosPath, SplitPath& out) {
  std::string_view rest = dosPath;
  bool onDrive = false;
  if (HasDriveLetter(rest)) {
    const char drive = FoldAZ(rest[0]);
    const std::string var = DriveVariableName(drive);
    std::string root = HostFolderVariable(var);
    if (!root.empty()) {
      out.base = std::move(root);
      TrimSeparators(out.base);
      CheckDriveFolder(drive, var, out.base);
    } else if (kHostHasDrives) {
      // Without a mapping the drive is the host's own drive of that letter.
      out.base = std::string{drive, ':', kHostSeparator};
    } else {
      if (HintedDrives().insert(drive).second)
        ErrorLine(std::string("Drive ") + drive + ": is not mapped: set " + var + " to the host folder that holds it.");
      return false;
    }
    out.absolute = true;
    onDrive = true;
    rest.remove_prefix(2);
  } else if (!rest.empty() && IsSeparator(rest[0])) {
    // On Windows two separators begin a network path (\\server\share\...),
    // which is used whole as a host path.
    const bool network = kHostHasDrives && rest.size() >= 2 && IsSeparator(rest[1]);
    out.base.assign(network ? 2 : 1, kHostSeparator);
    out.absolute = true;
  }
  out.trailing = !rest.empty() && IsSeparator(rest.back());
  out.components.reserve(static_cast<std::size_t>(std::count_if(rest.begin(), rest.end(), IsSeparator)) + 1);
  std::size_t i = 0;
  while (i < rest.size()) {
    while (i < rest.size() && IsSeparator(rest[i])) ++i;
    std::size_t j = i;
    while (j < rest.size() && !IsSeparator(rest[j])) ++j;
    if (j == i) break;
    std::string_view comp = rest.substr(i, j - i);
    i = j;
    if (comp.find_first_not_of('.') != std::string_view::npos) {
      // DOS drops the dots a name ends with: "SYSTEM." is SYSTEM.
      while (comp.back() == '.') comp.remove_suffix(1);
    } else if (onDrive && (comp == "." || comp == "..")) {
      // A drive's folders are taken as DOS takes them, step by step from
      // its root, which ".." never leaves.
      if (comp == ".." && !out.components.empty()) out.components.pop_back();
      continue;
    }
    out.components.push_back(Cp437ToUtf8(comp));
  }
  if (!out.trailing && !out.components.empty()) out.device = DeviceName(out.components.back());
  return true;
}

std::string DeviceName(std::string_view name) {
  const std::string_view stem = name.substr(0, name.find('.'));
  std::string upper(stem);
  for (char& c : upper) c = FoldAZ(c);
  if (upper == "NUL" || upper == "CON" || upper == "AUX" || upper == "PRN") return upper;
  if (upper.size() == 4 && (upper.starts_with("COM") || upper.starts_with("LPT")) && upper[3] >= '1' && upper[3] <= '9')
    return upper;
  return {};
}

std::string DeviceOfPath(std::string_view dosPath) {
  SplitPath split;
  if (!SplitDosPath(dosPath, split)) return {};
  return split.device;
}

std::string SpeltPath(const SplitPath& split) {
  std::string path;
  path.reserve(SpeltSize(split));
  path = split.base;
  for (const std::string& comp : split.components) AppendComponent(path, comp);
  return Finish(std::move(path), split);
}

namespace {

// The search; `lastFound` tells whether the last component names an entry
// under some spelling.
std::string Search(const SplitPath& split, bool speltAbsent, bool& lastFound) {
  lastFound = true;
  std::string path;
  path.reserve(SpeltSize(split));
  path = split.base;
  bool missing = false;  // once a folder is missing, nothing below it exists
  bool asSpelt = true;   // every step so far took the component as spelt
  for (std::size_t k = 0; k < split.components.size(); ++k) {
    const std::string& comp = split.components[k];
    const std::size_t dirSize = path.size();
    AppendComponent(path, comp);
    if (missing || comp == "." || comp == "..") continue;
    // At the last step of a path still as spelt, `path` is the spelling
    // (a trailing separator would make the two differ).
    const bool seenAbsent = speltAbsent && !split.trailing && asSpelt && k + 1 == split.components.size();
    const Listing& listing = ListingOf(std::string_view(path).substr(0, dirSize));
    if (HoldsExactly(listing, comp, path, seenAbsent)) continue;
    const std::string* match = FoldedMatch(listing, comp);
    if (match != nullptr) {
      path.resize(dirSize);
      AppendComponent(path, *match);
      asSpelt = false;
    } else {
      missing = true;
    }
  }
  lastFound = !missing;
  return Finish(std::move(path), split);
}

}  // namespace

std::string SearchedPath(const SplitPath& split, bool speltAbsent) {
  bool lastFound = true;
  return Search(split, speltAbsent, lastFound);
}

std::optional<std::string> HostPath(std::string_view dosPath) {
  SplitPath split;
  if (!SplitDosPath(dosPath, split)) return std::nullopt;
  // A path that exists as spelt is what the search would find too, since
  // an exact name wins at every step: one look instead of one per step.
  std::string spelt = SpeltPath(split);
  if (HostEntryExists(spelt)) return spelt;
  return SearchedPath(split, /*speltAbsent=*/true);
}

std::optional<std::string> NewFilePath(std::string_view dosPath) {
  SplitPath split;
  if (!SplitDosPath(dosPath, split)) return std::nullopt;
  std::string spelt = SpeltPath(split);
  // A host that finds names whatever their case finds a variant here: its
  // spelling on disk is kept, as a replace would otherwise rename it.
  if (HostEntryExists(spelt)) return WithDiskSpelling(std::move(spelt));
  bool lastFound = true;
  std::string path = Search(split, /*speltAbsent=*/true, lastFound);
  if (lastFound || split.trailing || split.components.empty()) return path;
  // No spelling of the name is there: the file gets it as DOS stores it,
  // so that an emulator running on the folder opens it by its DOS name.
  const std::string& name = split.components.back();
  if (name == "." || name == "..") return path;
  for (std::size_t i = path.size() - name.size(); i < path.size(); ++i) path[i] = FoldAZ(path[i]);
  return path;
}

void ForgetListings() { Listings().clear(); }

std::string DosFormOfHostPath(std::string_view hostPath) {
  std::string full = AbsoluteHostPath(hostPath);
  TrimSeparators(full);

  std::string bestRoot;
  char bestDrive = 0;
  for (char drive = 'A'; drive <= 'Z'; ++drive) {
    const std::string value = HostFolderVariable(DriveVariableName(drive));
    if (value.empty()) continue;
    std::string root = AbsoluteHostPath(value);
    TrimSeparators(root);
    const bool under =
        SameHostText(full, root) ||
        (full.size() > root.size() && SameHostText(std::string_view(full).substr(0, root.size()), root) &&
         (root.back() == kHostSeparator || full[root.size()] == kHostSeparator));
    if (under && root.size() > bestRoot.size()) {
      bestRoot = root;
      bestDrive = drive;
    }
  }
  if (bestDrive == 0) {
    // On Windows a path on a drive whose letter a DOSDRIVE_x maps to some
    // other folder would be read back through that mapping; Windows' own
    // literal form of it, \\?\C:\..., is taken whole.
    if (kHostHasDrives && HasDriveLetter(full) && !IsHostPathText(full)) return "\\\\?\\" + Utf8ToCp437(full);
    return Utf8ToCp437(full);
  }

  std::string rest = full.substr(bestRoot.size());
  std::string dos = std::string(1, bestDrive) + ":";
  if (rest.empty() || rest[0] != kHostSeparator) dos += '\\';
  for (char c : Utf8ToCp437(rest)) dos += c == kHostSeparator ? '\\' : FoldAZ(c);
  return dos;
}

bool IsHostPathText(std::string_view text) {
  if (text.empty()) return false;
  if (text.front() == '/') return true;
  if constexpr (kHostHasDrives) {
    // A network path, or a path on a drive no DOSDRIVE_x maps: that drive
    // is Windows' own, so the text is a Windows path as it stands.
    if (text.size() >= 2 && IsSeparator(text[0]) && IsSeparator(text[1])) return true;
    if (HasDriveLetter(text)) return HostFolderVariable(DriveVariableName(text[0])).empty();
  }
  return false;
}

}  // namespace platform
