// Find-first over a Windows folder.
#include "common/platform/dos_find.h"

#include "common/platform/dos_error.h"
#include "common/platform/find_rules.h"
#include "common/platform/win32/listing.h"

namespace platform {
namespace {

// The attributes as the POSIX build gives them: every file that is no
// folder carries the archive bit and a name beginning with "." is hidden;
// Windows' own hidden and system bits count too.
std::uint8_t AttributesOf(std::string_view hostName, const WIN32_FIND_DATAW& data, bool readOnly) {
  const DWORD a = data.dwFileAttributes;
  std::uint8_t attr = (a & FILE_ATTRIBUTE_DIRECTORY) != 0 ? kAttrDirectory : kAttrArchive;
  if ((a & FILE_ATTRIBUTE_DEVICE) != 0) attr = kAttrSystem;
  if ((a & FILE_ATTRIBUTE_HIDDEN) != 0 || (!hostName.empty() && hostName[0] == '.')) attr |= kAttrHidden;
  if ((a & FILE_ATTRIBUTE_SYSTEM) != 0) attr |= kAttrSystem;
  if (readOnly && (a & FILE_ATTRIBUTE_READONLY) != 0) attr |= kAttrReadOnly;
  return attr;
}

}  // namespace

int FindFirst(std::string_view pattern, std::uint8_t attrMask, FindState& state, SearchRec& rec,
              std::uint8_t details) {
  std::string_view namePattern;
  const std::optional<std::string> hostDir = StartFind(state, pattern, namePattern);
  if (!hostDir) return kPathNotFound;
  // The folder's listing gives every detail at once: the matches are
  // taken from it in one pass, wildcards matched here as DOS matches them.
  WIN32_FIND_DATAW data;
  HANDLE find = FindFirstFileExW(EveryEntryOf(*hostDir).c_str(), FindExInfoBasic, &data, FindExSearchNameMatch,
                                 nullptr, FIND_FIRST_EX_LARGE_FETCH);
  if (find == INVALID_HANDLE_VALUE)
    return GetLastError() == ERROR_FILE_NOT_FOUND ? FirstOfMatches(state, rec) : kPathNotFound;
  const std::uint8_t excluded = ExcludedAttributes(attrMask);
  do {
    const std::string hostName = win32::Utf8Of(data.cFileName);
    const std::optional<std::string> name = MatchedName(hostName, namePattern);
    if (!name) continue;
    const std::uint8_t attr = AttributesOf(hostName, data, (details & kFindReadOnly) != 0);
    if ((attr & excluded) != 0) continue;
    AddMatch(state, *name, attr, details, static_cast<std::time_t>(UnixSeconds(data.ftLastWriteTime)),
             (std::uint64_t{data.nFileSizeHigh} << 32) | data.nFileSizeLow);
  } while (FindNextFileW(find, &data));
  FindClose(find);
  return FirstOfMatches(state, rec);
}

}  // namespace platform
