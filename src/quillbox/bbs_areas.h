// The message-area files of the three BBSes, side by side: one table row
// each drives the one BBS conversion.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "quillbox/area_marks.h"
#include "quillbox/byte_fields.h"
#include "quillbox/converters.h"
#include "quillbox/folder_record.h"

namespace quillbox {

// Attributes for one value of an area's type byte.
struct TypeBase {
  std::uint8_t type;
  std::uint32_t base;
};
// The base of a type byte the table does not name.
inline constexpr std::uint32_t kOtherTypeBase = 0x10000004;

// A file beside the area file whose version word, from a certain version
// on, makes each record's own board word the folder's board.
struct BoardMarker {
  std::string_view fileName;
  std::size_t versionAt;        // the version word
  std::uint16_t lowestVersion;  // the first version with board words
  std::size_t boardAt;          // the board word in each area record
};

struct BbsSource {
  std::string_view envName;
  std::string_view fileName;
  std::uint32_t recordSize;
  std::uint64_t maxRecords;       // 0: every record to the end of the file
  std::size_t nameAt;             // PString with room for titleMax characters
  std::size_t titleMax;
  std::size_t typeAt;
  std::size_t kindsAt;            // message-kinds byte
  std::optional<std::size_t> flagAt;  // bit 0x80 set: the area is left out
  std::size_t akaAt;
  std::span<const TypeBase> bases;
  std::string_view progress;
  std::optional<BoardMarker> boardMarker;  // without one, the board is the record position
  std::optional<AreaMarks> otherBaseMarks;  // areas kept in other message bases: no folder
};

extern const BbsSource kRemoteAccessAreas;
extern const BbsSource kSuperBbsAreas;
extern const BbsSource kQuickBbsAreas;

// The base for the type byte, then the additions for the message kinds.
std::uint32_t BbsAttributes(const BbsSource& source, std::uint8_t type, std::uint8_t kinds);

// Whether the marker file in `dir` names a version with board words. A
// missing file, one that is not a file or too short for its version word
// counts as absent: no.
bool HasBoardWords(const BoardMarker& marker, const std::string& dir);

// The folder of one area record with board `board` (its position, first
// record 1, or its board word); nothing when the record is left out.
std::optional<FolderRecord> BbsFolder(const BbsSource& source, ByteSpan record, std::uint16_t board);

// One conversion: the source's areas, then the preserved folders.
Failure ConvertBbs(const BbsSource& source, const FolderSetup& setup, StatusLine& status);

}  // namespace quillbox
