// Find-first over a POSIX folder.
#include "common/platform/dos_find.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "common/platform/dos_error.h"
#include "common/platform/find_rules.h"

namespace platform {
namespace {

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

int FindFirst(std::string_view pattern, std::uint8_t attrMask, FindState& state, SearchRec& rec,
              std::uint8_t details) {
  std::string_view namePattern;
  const std::optional<std::string> hostDir = StartFind(state, pattern, namePattern);
  if (!hostDir) return kPathNotFound;
  DIR* dir = opendir(hostDir->c_str());
  if (dir == nullptr) return kPathNotFound;
  int dirFd = dirfd(dir);
  const std::uint8_t excluded = ExcludedAttributes(attrMask);
  while (struct dirent* e = readdir(dir)) {
    std::string_view hostName(e->d_name);
    const std::optional<std::string> name = MatchedName(hostName, namePattern);
    if (!name) continue;
    mode_t type = ListedType(*e);
    struct stat st {};
    const bool statted = type == 0 || (details & kFindEverything) != 0;
    if (statted) {
      if (fstatat(dirFd, e->d_name, &st, 0) != 0) continue;  // a dangling link names no file
      type = st.st_mode & S_IFMT;
    }
    std::uint8_t attr = AttributesOf(hostName, type, statted && (details & kFindReadOnly) != 0 ? &st : nullptr);
    if ((attr & excluded) != 0) continue;
    AddMatch(state, *name, attr, details, st.st_mtime, static_cast<std::uint64_t>(st.st_size));
  }
  closedir(dir);
  return FirstOfMatches(state, rec);
}

}  // namespace platform
