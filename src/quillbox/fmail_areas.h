// FMail's files: FMail.CFG (the special areas) and FMail.AR (768-byte area
// records, or from 0.98 on a file header and the records it describes).
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "quillbox/byte_fields.h"
#include "quillbox/folder_record.h"

namespace quillbox {

inline constexpr std::uint8_t kFMailRevision = 0x5E;
// FMail.CFG must reach the end of the personal directory at 992.
inline constexpr std::size_t kFMailConfigSize = 992 + 48;
inline constexpr std::size_t kFMailAreaSize = 768;

// The folder of one area record; nothing for an area marked left out or
// without a name.
std::optional<FolderRecord> FMailFolder(ByteSpan area);

// FMail.AR's file header: "FMail" at 0, then the layout revision, where the
// records start and their size.
inline constexpr std::size_t kFMailHeaderSize = 50;
struct FMailHeader {
  std::uint16_t revision;    // at 32
  std::uint16_t headerSize;  // at 36
  std::uint16_t recordSize;  // at 48
};
// Whether the bytes begin with the header's mark (case counts).
bool HasFMailHeader(ByteSpan start);
FMailHeader ParseFMailHeader(ByteSpan header);
// The smallest record of the layout the revision names: 830 for 0x0100 to
// 0x010F, 1024 for 0x0110 to 0x01FF; 0 for a revision no layout has.
std::size_t FMailLayoutRecordMin(std::uint16_t revision);
// Whether the header names a known layout and sizes that can hold it.
bool IsUsableFMailHeader(const FMailHeader& header);

// The folder of one record of a headered FMail.AR, by the same rules on
// the fields of that layout; nothing for an area marked left out or
// without a name.
std::optional<FolderRecord> FMailHeaderedFolder(ByteSpan area);

// The special folders in their order, from FMail.CFG's fields: the
// duplicates, recovered and bad-echo folders when they have a board, then
// always the sent, received and personal netmail folders.
std::vector<FolderRecord> FMailSpecialFolders(ByteSpan config);

}  // namespace quillbox
