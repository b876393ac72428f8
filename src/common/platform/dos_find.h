// Find-first and find-next over one folder, with DOS wildcards.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

inline constexpr std::uint8_t kAttrReadOnly = 0x01;
inline constexpr std::uint8_t kAttrHidden = 0x02;
inline constexpr std::uint8_t kAttrSystem = 0x04;
inline constexpr std::uint8_t kAttrVolume = 0x08;
inline constexpr std::uint8_t kAttrDirectory = 0x10;
inline constexpr std::uint8_t kAttrArchive = 0x20;
inline constexpr std::uint8_t kAttrAnyFile = 0x3F;

// What a search must fill in besides the name and the kind of entry. An
// entry whose kind the folder listing gives is stat'ed only for these; a
// link, or an entry of a kind the listing does not give, always is.
inline constexpr std::uint8_t kFindNameOnly = 0;
inline constexpr std::uint8_t kFindReadOnly = 0x01;  // the read-only attribute
inline constexpr std::uint8_t kFindStamp = 0x02;
inline constexpr std::uint8_t kFindSize = 0x04;
inline constexpr std::uint8_t kFindEverything = kFindReadOnly | kFindStamp | kFindSize;

struct SearchRec {
  std::string name;          // upper-cased (A to Z), code page 437
  std::uint8_t attr = 0;
  std::uint32_t stamp = 0;   // packed DOS stamp
  std::uint64_t size = 0;
};

// The matches of one search, taken in one pass over the folder.
struct FindState {
  std::vector<SearchRec> matches;
  std::size_t next = 0;
};

// Returns 0 and the first match, or a DOS error (18 no more files, 3 path
// not found). The pattern's last component holds the wildcards. What
// `details` leaves out stays zero in the matches (the read-only bit too).
[[nodiscard]] int FindFirst(std::string_view pattern, std::uint8_t attrMask, FindState& state, SearchRec& rec,
              std::uint8_t details = kFindEverything);
[[nodiscard]] int FindNext(FindState& state, SearchRec& rec);

// True when `name` matches the DOS `pattern` (name and extension split at
// the last "."; "*" any run within its part; "?" one character, or none
// at the part's end; A to Z folded).
bool MatchDosPattern(std::string_view pattern, std::string_view name);

}  // namespace platform
