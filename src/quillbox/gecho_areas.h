// GEcho's files: Setup.GE (the special areas), AreaFile.GE (a header, then
// the area records) and AreaFile.GEX (the index into it).
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "quillbox/byte_fields.h"
#include "quillbox/folder_record.h"

namespace quillbox {

inline constexpr std::uint8_t kGEchoRevision = 2;
// Setup.GE must hold every field the special folders take: up to the end
// of the personal directory at 4739. From 1.10 on the special boards are
// words further on: up to the 1.10 duplicates word at 5497.
inline constexpr std::size_t kGEchoSetupSize = 4739 + 53;
inline constexpr std::size_t kGEchoSetupReadMax = 5497 + 2;
inline constexpr std::size_t kGEchoHeaderSize = 6;
inline constexpr std::size_t kGEchoAreaSize = 242;      // read of each record, whatever its size
inline constexpr std::size_t kGEchoIndexEntrySize = 10;
// The entries of AreaFile.GEX read: 1,024 before 1.10; from 1.10 on the
// whole index of GEcho's most areas, 10,000 (1.20; 1.10 keeps 6,500).
inline constexpr std::size_t kGEchoIndexMax = 1024 * kGEchoIndexEntrySize;
inline constexpr std::size_t kGEchoIndexMax110 = 10000 * kGEchoIndexEntrySize;

struct GEchoHeader {
  std::uint16_t headerSize;
  std::uint16_t recordSize;
};
GEchoHeader ParseGEchoHeader(ByteSpan header);

// The record offsets of the index, in index order; a partial last entry
// gives none.
std::vector<std::uint32_t> GEchoIndexOffsets(ByteSpan index);

// The base for the area type.
std::uint32_t GEchoAttributes(std::uint8_t type);

// The folder of one area record (242 bytes read from its start); nothing
// for an area whose option word leaves it out.
std::optional<FolderRecord> GEchoFolder(ByteSpan area);

// Where Setup.GE keeps the special boards, told by its version bytes
// (major at 3860, minor at 3861): bytes before 1.10, words from 1.10 on;
// 1.20 and later keep no duplicates board.
enum class GEchoBoardFields { kBytes, kWords110, kWords120 };
GEchoBoardFields GEchoBoardFieldsOf(ByteSpan setup);
// The bytes Setup.GE must hold for the special boards of its version.
std::size_t GEchoSetupNeeds(GEchoBoardFields fields);
// The bytes of AreaFile.GEX read for the version.
std::size_t GEchoIndexMaxOf(GEchoBoardFields fields);

struct GEchoSpecialBoards {
  std::uint16_t bad, duplicates, recovered, personal, received, sent;
};
GEchoSpecialBoards GEchoBoardsOf(ByteSpan setup);

// The six special folders in their order, from Setup.GE's fields; the
// duplicates folder only when it has a board.
std::vector<FolderRecord> GEchoSpecialFolders(ByteSpan setup);

}  // namespace quillbox
