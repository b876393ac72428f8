// FMail's files: FMail.CFG (the special areas) and FMail.AR (768-byte area
// records).
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "folders/byte_fields.h"
#include "folders/folder_record.h"

namespace folders {

inline constexpr std::uint8_t kFMailRevision = 0x5E;
// FMail.CFG must reach the end of the personal directory at 992.
inline constexpr std::size_t kFMailConfigSize = 992 + 48;
inline constexpr std::size_t kFMailAreaSize = 768;

// The folder of one area record; nothing for an area marked left out.
std::optional<FolderRecord> FMailFolder(ByteSpan area);

// The special folders in their order, from FMail.CFG's fields: the
// duplicates, recovered and bad-echo folders when they have a board, then
// always the sent, received and personal netmail folders.
std::vector<FolderRecord> FMailSpecialFolders(ByteSpan config);

}  // namespace folders
