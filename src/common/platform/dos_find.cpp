#include "common/platform/dos_find.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

#include "common/platform/cp437.h"
#include "common/platform/dos_error.h"
#include "common/platform/dos_path.h"
#include "common/platform/dos_time.h"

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

// The attributes from the kind of entry, its name and, when asked for and
// known, its permissions.
std::uint8_t AttributesOf(std::string_view hostName, mode_t type, const struct stat* st) {
  std::uint8_t attr = 0;
  if (S_ISDIR(type))
    attr |= kAttrDirectory;
  else if (S_ISREG(type))
    attr |= kAttrArchive;
  else
    attr |= kAttrSystem;  // devices, pipes and sockets are never plain files
  if (!hostName.empty() && hostName[0] == '.') attr |= kAttrHidden;
  if (st != nullptr && (st->st_mode & S_IWUSR) == 0) attr |= kAttrReadOnly;
  return attr;
}

// The kind the listing gives, as st_mode's type bits; 0 when it gives none
// that can be trusted (unknown, or a link, which counts by its target).
mode_t ListedType(const struct dirent& e) {
  switch (e.d_type) {
    case DT_REG: return S_IFREG;
    case DT_DIR: return S_IFDIR;
    case DT_FIFO: return S_IFIFO;
    case DT_SOCK: return S_IFSOCK;
    case DT_CHR: return S_IFCHR;
    case DT_BLK: return S_IFBLK;
    default: return 0;
  }
}

}  // namespace

bool MatchDosPattern(std::string_view pattern, std::string_view name) {
  if (pattern == "*.*") return true;
  std::string_view pn, pe, nn, ne;
  SplitExtension(pattern, pn, pe);
  SplitExtension(name, nn, ne);
  return MatchPart(pn, nn) && MatchPart(pe, ne);
}

int FindFirst(std::string_view pattern, std::uint8_t attrMask, FindState& state, SearchRec& rec,
              std::uint8_t details) {
  state.matches.clear();
  state.next = 0;
  std::size_t cut = pattern.find_last_of("\\/");
  std::string_view dirText, namePattern;
  if (cut != std::string_view::npos) {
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
  const std::uint8_t excluded = static_cast<std::uint8_t>(~attrMask & (kAttrHidden | kAttrSystem | kAttrVolume | kAttrDirectory));
  while (struct dirent* e = readdir(dir)) {
    std::string_view hostName(e->d_name);
    if (hostName == "." || hostName == "..") continue;
    std::string name = Utf8ToCp437(hostName);
    if (!MatchDosPattern(namePattern, name)) continue;
    mode_t type = ListedType(*e);
    struct stat st {};
    const bool statted = type == 0 || (details & kFindEverything) != 0;
    if (statted) {
      if (fstatat(dirFd, e->d_name, &st, 0) != 0) continue;  // a dangling link names no file
      type = st.st_mode & S_IFMT;
    }
    std::uint8_t attr = AttributesOf(hostName, type, statted && (details & kFindReadOnly) != 0 ? &st : nullptr);
    if ((attr & excluded) != 0) continue;
    SearchRec found;
    found.name.resize(name.size());
    std::transform(name.begin(), name.end(), found.name.begin(), FoldAZ);
    found.attr = attr;
    if ((details & kFindStamp) != 0) found.stamp = PackDosStamp(LocalDateTime(st.st_mtime));
    if ((details & kFindSize) != 0) found.size = static_cast<std::uint64_t>(st.st_size);
    state.matches.push_back(std::move(found));
  }
  closedir(dir);
  std::sort(state.matches.begin(), state.matches.end(),
            [](const SearchRec& a, const SearchRec& b) { return a.name < b.name; });
  return FindNext(state, rec);
}

int FindNext(FindState& state, SearchRec& rec) {
  if (state.next >= state.matches.size()) return kNoMoreFiles;
  rec = state.matches[state.next++];
  return kOk;
}

}  // namespace platform
