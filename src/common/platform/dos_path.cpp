/*
 * Translates DOS path texts to host paths and back, using the variables DOSDRIVE_A to DOSDRIVE_Z,
 * which are read anew on each call. HostPath walks the components from the left and looks on disk
 * for the spelling of each, but goes on past a missing one, so that a file yet to be created gets
 * a path too. DosFormOfHostPath works on the text of the path without looking for its entries. The
 * only state kept is the set of drives already reported as unmapped.
 */
#include "platform/dos_path.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <vector>

#include "platform/cp437.h"
#include "platform/program.h"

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

// lstat does not follow links, so a dangling link still counts as an entry with that name.
bool Exists(const std::string& path) {
  struct stat st {};
  return lstat(path.c_str(), &st) == 0;
}

// The entry of `dir` equal to `name` without regard to case, first in
// byte order; empty when there is none.
std::string FoldedMatch(const std::string& dir, const std::string& name) {
  DIR* d = opendir(dir.empty() ? "." : dir.c_str());
  if (d == nullptr) return {};
  std::string best;
  while (struct dirent* e = readdir(d)) {
    std::string_view entry(e->d_name);
    if (entry == "." || entry == "..") continue;
    // Keeping the smallest name makes the choice independent of the folder's order: "README" wins
    // over "readme", as capitals sort first.
    if (EqualFolded(entry, name) && (best.empty() || entry < best)) best = entry;
  }
  closedir(d);
  return best;
}

std::set<char>& HintedDrives() {
  static std::set<char> drives;
  return drives;
}

}  // namespace

std::optional<std::string> HostPath(std::string_view dosPath) {
  std::string_view rest = dosPath;
  std::string base;
  bool absolute = false;
  if (rest.size() >= 2 && rest[1] == ':' &&
      ((rest[0] >= 'A' && rest[0] <= 'Z') || (rest[0] >= 'a' && rest[0] <= 'z'))) {
    char drive = FoldAZ(rest[0]);
    std::string var = std::string("DOSDRIVE_") + drive;
    const char* root = std::getenv(var.c_str());
    if (root == nullptr || *root == '\0') {
      if (HintedDrives().insert(drive).second)
        ErrorLine(std::string("Drive ") + drive + ": is not mapped: set " + var + " to the host folder that holds it.");
      return std::nullopt;
    }
    base = root;
    while (base.size() > 1 && base.back() == '/') base.pop_back();
    absolute = true;
    // What follows the colon is taken from the drive's root with or without a separator, so "C:X"
    // and "C:\X" give the same path.
    rest.remove_prefix(2);
  } else if (!rest.empty() && IsSeparator(rest[0])) {
    base = "/";
    absolute = true;
  }
  // Noted before the loop, which drops separators; the ending is put back at the end.
  bool trailing = !rest.empty() && IsSeparator(rest.back());

  std::string path = base;
  bool missing = false;  // once a folder is missing, nothing below it exists
  std::size_t i = 0;
  while (i < rest.size()) {
    while (i < rest.size() && IsSeparator(rest[i])) ++i;
    std::size_t j = i;
    while (j < rest.size() && !IsSeparator(rest[j])) ++j;
    if (j == i) break;
    std::string comp = Cp437ToUtf8(rest.substr(i, j - i));
    i = j;
    std::string dir = path;
    std::string candidate = dir.empty() ? comp : (dir.back() == '/' ? dir + comp : dir + "/" + comp);
    // The exact spelling is tried first, which saves scanning the folder. With DOSDRIVE_C=/dos and
    // a folder /dos/WC, "C:\wc\new.dat" becomes "/dos/WC/new.dat" even when no such file exists.
    if (!missing && comp != "." && comp != ".." && !Exists(candidate)) {
      std::string match = FoldedMatch(dir, comp);
      if (!match.empty())
        candidate = dir.empty() ? match : (dir.back() == '/' ? dir + match : dir + "/" + match);
      else
        missing = true;
    }
    path = candidate;
  }
  // A text with no components and no root, such as the empty one, names the current folder.
  if (path.empty()) path = std::string(absolute ? "/" : ".");
  if (trailing && path.back() != '/') path += '/';
  return path;
}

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
    // The character after the root must be a slash, or a root "/dos" would also claim "/dosbox/x".
    bool under = full == root || (full.size() > root.size() && full.compare(0, root.size(), root) == 0 &&
                                  (root == "/" || full[root.size()] == '/'));
    // The longest root wins: with C on /dos and D on /dos/games, "/dos/games/x" becomes "D:\X". Of
    // two equal roots the earlier letter stays.
    if (under && root.size() > bestRoot.size()) {
      bestRoot = root;
      bestDrive = drive;
    }
  }
  if (bestDrive == 0) return Utf8ToCp437(full);

  std::string rest = full.substr(bestRoot.size());
  std::string dos = std::string(1, bestDrive) + ":";
  // A root of "/" takes the leading slash with it, and the root folder itself leaves nothing, so
  // the backslash is added here for both.
  if (rest.empty() || rest[0] != '/') dos += '\\';
  for (char c : Utf8ToCp437(rest)) dos += c == '/' ? '\\' : FoldAZ(c);
  return dos;
}

}  // namespace platform
