#include "common/platform/dos_path.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <set>
#include <vector>

#include "common/platform/cp437.h"
#include "common/platform/error_line.h"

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

std::string Join(const std::string& dir, const std::string& name) {
  if (dir.empty()) return name;
  return dir.back() == '/' ? dir + name : dir + "/" + name;
}

bool Exists(const std::string& path) {
  struct stat st {};
  return lstat(path.c_str(), &st) == 0;
}

// Each folder the case-blind search looks into is read once per run, kept
// sorted, and read again only after the program changed a folder itself.
struct Listing {
  bool read = false;  // false: the folder could not be listed
  std::vector<std::string> names;
};

std::map<std::string, Listing>& Listings() {
  static std::map<std::string, Listing> listings;
  return listings;
}

const Listing& ListingOf(const std::string& dir) {
  auto& listings = Listings();
  auto found = listings.find(dir);
  if (found != listings.end()) return found->second;
  Listing listing;
  if (DIR* d = opendir(dir.empty() ? "." : dir.c_str())) {
    listing.read = true;
    while (struct dirent* e = readdir(d)) {
      std::string_view entry(e->d_name);
      if (entry != "." && entry != "..") listing.names.emplace_back(entry);
    }
    closedir(d);
  }
  std::sort(listing.names.begin(), listing.names.end());
  return listings.emplace(dir, std::move(listing)).first->second;
}

// Whether `dir` holds `name` exactly: its listing says so at no cost; a
// name the listing lacks is looked for on the disk, since another program
// may have made it since the folder was read.
bool HoldsExactly(const std::string& dir, const std::string& name) {
  const Listing& listing = ListingOf(dir);
  if (listing.read && std::binary_search(listing.names.begin(), listing.names.end(), name)) return true;
  return Exists(Join(dir, name));
}

// The entry of `dir` equal to `name` without regard to case, first in
// byte order; empty when there is none.
std::string FoldedMatch(const std::string& dir, const std::string& name) {
  for (const std::string& entry : ListingOf(dir).names)
    if (EqualFolded(entry, name)) return entry;
  return {};
}

std::set<char>& HintedDrives() {
  static std::set<char> drives;
  return drives;
}

// A DOS path split into the host folder it starts from and its components
// (UTF-8). False when its drive is not mapped (one hint per drive).
struct SplitPath {
  std::string base;
  bool absolute = false;
  bool trailing = false;
  std::vector<std::string> components;
};

bool Split(std::string_view dosPath, SplitPath& out) {
  std::string_view rest = dosPath;
  if (rest.size() >= 2 && rest[1] == ':' &&
      ((rest[0] >= 'A' && rest[0] <= 'Z') || (rest[0] >= 'a' && rest[0] <= 'z'))) {
    char drive = FoldAZ(rest[0]);
    std::string var = std::string("DOSDRIVE_") + drive;
    const char* root = std::getenv(var.c_str());
    if (root == nullptr || *root == '\0') {
      if (HintedDrives().insert(drive).second)
        ErrorLine(std::string("Drive ") + drive + ": is not mapped: set " + var + " to the host folder that holds it.");
      return false;
    }
    out.base = std::string(root, std::strlen(root));
    while (out.base.size() > 1 && out.base.back() == '/') out.base.pop_back();
    out.absolute = true;
    rest.remove_prefix(2);
  } else if (!rest.empty() && IsSeparator(rest[0])) {
    out.base.assign(1, '/');
    out.absolute = true;
  }
  out.trailing = !rest.empty() && IsSeparator(rest.back());
  std::size_t i = 0;
  while (i < rest.size()) {
    while (i < rest.size() && IsSeparator(rest[i])) ++i;
    std::size_t j = i;
    while (j < rest.size() && !IsSeparator(rest[j])) ++j;
    if (j == i) break;
    out.components.push_back(Cp437ToUtf8(rest.substr(i, j - i)));
    i = j;
  }
  return true;
}

std::string Finish(std::string path, const SplitPath& split) {
  if (path.empty()) path = std::string(split.absolute ? "/" : ".");
  if (split.trailing && path.back() != '/') path += '/';
  return path;
}

std::string Spelt(const SplitPath& split) {
  std::string path = split.base;
  for (const std::string& comp : split.components) path = Join(path, comp);
  return Finish(std::move(path), split);
}

std::string Searched(const SplitPath& split) {
  std::string path = split.base;
  bool missing = false;  // once a folder is missing, nothing below it exists
  for (const std::string& comp : split.components) {
    std::string candidate = Join(path, comp);
    if (!missing && comp != "." && comp != ".." && !HoldsExactly(path, comp)) {
      std::string match = FoldedMatch(path, comp);
      if (!match.empty())
        candidate = Join(path, match);
      else
        missing = true;
    }
    path = std::move(candidate);
  }
  return Finish(std::move(path), split);
}

}  // namespace

std::optional<std::string> SpeltHostPath(std::string_view dosPath) {
  SplitPath split;
  if (!Split(dosPath, split)) return std::nullopt;
  return Spelt(split);
}

std::optional<std::string> SearchedHostPath(std::string_view dosPath) {
  SplitPath split;
  if (!Split(dosPath, split)) return std::nullopt;
  return Searched(split);
}

std::optional<std::string> HostPath(std::string_view dosPath) {
  SplitPath split;
  if (!Split(dosPath, split)) return std::nullopt;
  // A path that exists as spelt is what the search would find too, since
  // an exact name wins at every step: one lstat instead of one per step.
  std::string spelt = Spelt(split);
  if (Exists(spelt)) return spelt;
  return Searched(split);
}

void ForgetListings() { Listings().clear(); }

std::string DosFormOfHostPath(std::string_view hostPath) {
  namespace fs = std::filesystem;
  std::error_code ec;
  fs::path p = fs::absolute(fs::path(std::string(hostPath)), ec).lexically_normal();
  std::string full = p.string();
  while (full.size() > 1 && full.back() == '/') full.pop_back();

  std::string bestRoot;
  char bestDrive = 0;
  for (char drive = 'A'; drive <= 'Z'; ++drive) {
    std::string var = std::string("DOSDRIVE_") + drive;
    const char* value = std::getenv(var.c_str());
    if (value == nullptr || *value == '\0') continue;
    std::string root = fs::absolute(fs::path(value), ec).lexically_normal().string();
    while (root.size() > 1 && root.back() == '/') root.pop_back();
    bool under = full == root || (full.size() > root.size() && full.compare(0, root.size(), root) == 0 &&
                                  (root == "/" || full[root.size()] == '/'));
    if (under && root.size() > bestRoot.size()) {
      bestRoot = root;
      bestDrive = drive;
    }
  }
  if (bestDrive == 0) return Utf8ToCp437(full);

  std::string rest = full.substr(bestRoot.size());
  std::string dos = std::string(1, bestDrive) + ":";
  if (rest.empty() || rest[0] != '/') dos += '\\';
  for (char c : Utf8ToCp437(rest)) dos += c == '/' ? '\\' : FoldAZ(c);
  return dos;
}

}  // namespace platform
