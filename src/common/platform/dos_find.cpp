/*
 * Searches one folder by DOS wildcard and attribute mask. FindFirst splits the pattern into a
 * folder and a name part, reads the folder once, and leaves the entries that pass both tests in
 * the caller's FindState, sorted by name. It then hands out the first through FindNext, which only
 * walks that list, so files created or deleted later do not change a running search.
 */
#include "platform/dos_find.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

#include "platform/cp437.h"
#include "platform/dos_error.h"
#include "platform/dos_path.h"
#include "platform/dos_time.h"

namespace platform {
namespace {

char FoldAZ(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

// One part (name or extension): "*" any run, "?" one character or none
// once the text has ended.
bool MatchPart(std::string_view p, std::string_view s) {
  std::size_t pi = 0, si = 0;
  std::size_t starP = std::string_view::npos, starS = 0;
  while (si < s.size()) {
    if (pi < p.size() && p[pi] == '*') {
      // The star takes nothing at first; each later mismatch comes back to it and lets it take one
      // character more. With "A*C" against "ABCC" it grows from "" to "B" to "BC", and then the
      // last "C" matches.
      starP = pi++;
      starS = si;
    } else if (pi < p.size() && (p[pi] == '?' || FoldAZ(p[pi]) == FoldAZ(s[si]))) {
      ++pi;
      ++si;
    } else if (starP != std::string_view::npos) {
      pi = starP + 1;
      si = ++starS;
    } else {
      return false;
    }
  }
  while (pi < p.size() && (p[pi] == '*' || p[pi] == '?')) ++pi;
  return pi == p.size();
}

// Splits at the last dot, so "A.B.C" gives "A.B" and "C". Without a dot the extension is empty, so
// the pattern "*" matches only names whose extension is empty.
void SplitExtension(std::string_view text, std::string_view& name, std::string_view& ext) {
  std::size_t dot = text.find_last_of('.');
  if (dot == std::string_view::npos) {
    name = text;
    ext = {};
  } else {
    name = text.substr(0, dot);
    ext = text.substr(dot + 1);
  }
}

std::uint8_t AttributesOf(std::string_view hostName, const struct stat& st) {
  std::uint8_t attr = 0;
  if (S_ISDIR(st.st_mode))
    attr |= kAttrDirectory;
  else if (S_ISREG(st.st_mode))
    attr |= kAttrArchive;
  else
    attr |= kAttrSystem;  // devices, pipes and sockets are never plain files
  if (!hostName.empty() && hostName[0] == '.') attr |= kAttrHidden;
  if ((st.st_mode & S_IWUSR) == 0) attr |= kAttrReadOnly;
  return attr;
}

}  // namespace

bool MatchDosPattern(std::string_view pattern, std::string_view name) {
  if (pattern == "*.*") return true;
  std::string_view pn, pe, nn, ne;
  SplitExtension(pattern, pn, pe);
  SplitExtension(name, nn, ne);
  return MatchPart(pn, nn) && MatchPart(pe, ne);
}

int FindFirst(std::string_view pattern, std::uint8_t attrMask, FindState& state, SearchRec& rec) {
  state.matches.clear();
  state.next = 0;
  std::size_t cut = pattern.find_last_of("\\/");
  std::string_view dirText, namePattern;
  if (cut != std::string_view::npos) {
    // The separator stays with the folder, so "\*.TXT" searches the root and not the current
    // folder.
    dirText = pattern.substr(0, cut + 1);
    namePattern = pattern.substr(cut + 1);
  } else if (pattern.size() >= 2 && pattern[1] == ':') {
    dirText = pattern.substr(0, 2);
    namePattern = pattern.substr(2);
  } else {
    namePattern = pattern;
  }
  std::string hostDir = ".";
  if (!dirText.empty()) {
    auto host = HostPath(dirText);
    if (!host) return kPathNotFound;
    hostDir = *host;
  }
  DIR* dir = opendir(hostDir.c_str());
  if (dir == nullptr) return kPathNotFound;
  int dirFd = dirfd(dir);
  // Only these four attributes can keep an entry out; read-only and archive never do. A mask of
  // 0x10 gives 0x0E here: directories are listed beside plain files, hidden and system entries are
  // not.
  const std::uint8_t excluded = static_cast<std::uint8_t>(~attrMask & (kAttrHidden | kAttrSystem | kAttrVolume | kAttrDirectory));
  while (struct dirent* e = readdir(dir)) {
    std::string_view hostName(e->d_name);
    if (hostName == "." || hostName == "..") continue;
    // Matching runs on the code page 437 text, so "?" stands for a whole character and not for one
    // byte of a UTF-8 sequence.
    std::string name = Utf8ToCp437(hostName);
    if (!MatchDosPattern(namePattern, name)) continue;
    struct stat st {};
    if (fstatat(dirFd, e->d_name, &st, 0) != 0) continue;  // a dangling link names no file
    std::uint8_t attr = AttributesOf(hostName, st);
    if ((attr & excluded) != 0) continue;
    SearchRec found;
    found.name.resize(name.size());
    std::transform(name.begin(), name.end(), found.name.begin(), FoldAZ);
    found.attr = attr;
    found.stamp = PackDosStamp(LocalDateTime(st.st_mtime));
    found.size = static_cast<std::uint64_t>(st.st_size);
    state.matches.push_back(std::move(found));
  }
  closedir(dir);
  // readdir promises no order, so sorting makes the results repeatable.
  std::sort(state.matches.begin(), state.matches.end(),
            [](const SearchRec& a, const SearchRec& b) { return a.name < b.name; });
  // With an empty list this returns kNoMoreFiles and leaves `rec` untouched.
  return FindNext(state, rec);
}

int FindNext(FindState& state, SearchRec& rec) {
  if (state.next >= state.matches.size()) return kNoMoreFiles;
  rec = state.matches[state.next++];
  return kOk;
}

}  // namespace platform
