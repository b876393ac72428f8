// The message-area files of the three BBSes, side by side: one table row
// each drives the one BBS conversion.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "folders/byte_fields.h"
#include "folders/converters.h"
#include "folders/folder_record.h"

namespace folders {

// Attributes for one value of an area's type byte.
struct TypeBase {
  std::uint8_t type;
  std::uint32_t base;
};
// The base of a type byte the table does not name.
inline constexpr std::uint32_t kOtherTypeBase = 0x10000004;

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
};

extern const BbsSource kRemoteAccessAreas;
extern const BbsSource kSuperBbsAreas;
extern const BbsSource kQuickBbsAreas;

// The base for the type byte, then the additions for the message kinds.
std::uint32_t BbsAttributes(const BbsSource& source, std::uint8_t type, std::uint8_t kinds);

// The folder of one area record at position `board` (first record 1);
// nothing when the record is left out.
std::optional<FolderRecord> BbsFolder(const BbsSource& source, ByteSpan record, std::uint16_t board);

// One conversion: the source's areas, then the preserved folders.
void ConvertBbs(const BbsSource& source, const FolderSetup& setup, StatusLine& status);

}  // namespace folders
