#include "quillbox/folder_record.h"

#include <algorithm>

namespace quillbox {
namespace {

void PutLong(FolderBytes& b, std::size_t at, std::uint32_t v) {
  for (std::size_t i = 0; i < 4; ++i) b[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
}

}  // namespace

void SetTitle(FolderRecord& folder, std::string_view text) {
  folder.Title.fill(0);
  text = text.substr(0, kTitleMax);
  std::copy(text.begin(), text.end(), folder.Title.begin());
}

void SetPath(FolderRecord& folder, std::span<const std::uint8_t> field) {
  folder.Path.fill(0);
  field = field.first(std::min(field.size(), kPathSize - 1));
  std::copy(field.begin(), field.end(), folder.Path.begin());
}

FolderBytes EncodeFolder(const FolderRecord& folder) {
  FolderBytes b{};
  std::copy(folder.Path.begin(), folder.Path.end(), b.begin());
  std::copy(folder.Title.begin(), folder.Title.end(), b.begin() + 65);
  b[106] = folder.AreaSelector;
  PutLong(b, 107, folder.Attributes);
  PutLong(b, 111, folder.PresetA);
  PutLong(b, 115, folder.PresetB);
  b[119] = folder.AkaIndex;
  b[120] = static_cast<std::uint8_t>(folder.Board);
  b[121] = static_cast<std::uint8_t>(folder.Board >> 8);
  return b;
}

bool IsPreservedFolder(std::span<const std::uint8_t, kFolderRecordSize> record) {
  // A file extended by a crash or a copy holds records of zeros: no folder.
  if (std::all_of(record.begin(), record.end(), [](std::uint8_t b) { return b == 0; })) return false;
  // Attributes at 107, little-endian: the bit 0x10000000 is bit 4 of byte 110.
  return (record[110] & 0x10) == 0;
}

}  // namespace quillbox
