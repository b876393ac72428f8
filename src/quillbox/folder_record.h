// InterMail's message folder: one 122-byte record of Folder.Cfg.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace quillbox {

inline constexpr std::size_t kFolderRecordSize = 122;
inline constexpr std::size_t kPathSize = 65;
inline constexpr std::size_t kTitleSize = 41;
inline constexpr std::size_t kTitleMax = 40;
// Set on every folder a conversion replaces; folders without it survive a
// BBS conversion.
inline constexpr std::uint32_t kReplacedFolder = 0x10000000;

using FolderBytes = std::array<std::uint8_t, kFolderRecordSize>;

struct FolderRecord {
  std::array<std::uint8_t, kPathSize> Path{};    // 0: ZString of 65
  std::array<std::uint8_t, kTitleSize> Title{};  // 65: ZString of 41
  std::uint8_t AreaSelector = 0;                 // 106
  std::uint32_t Attributes = 0;                  // 107
  std::uint32_t PresetA = 0xFFFFFFFF;            // 111
  std::uint32_t PresetB = 1;                     // 115
  std::uint8_t AkaIndex = 0;                     // 119
  std::uint16_t Board = 0;                       // 120
};

// The title: at most 40 characters, then zero bytes.
void SetTitle(FolderRecord& folder, std::string_view text);

// The path: the bytes of a directory field copied to the start of Path as
// they stand, every other byte zero. A field longer than 64 bytes is cut,
// so Path always ends in a zero byte.
void SetPath(FolderRecord& folder, std::span<const std::uint8_t> field);

// The record as it lies in Folder.Cfg.
FolderBytes EncodeFolder(const FolderRecord& folder);

// A record read back from Folder.Cfg: only the replaced-folder bit counts,
// and a record of 122 zero bytes is no folder at all.
bool IsPreservedFolder(std::span<const std::uint8_t, kFolderRecordSize> record);

}  // namespace quillbox
