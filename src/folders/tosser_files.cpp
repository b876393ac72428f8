#include "folders/tosser_files.h"

#include "platform/dos_error.h"
#include "platform/dos_file.h"

namespace folders {

std::optional<std::vector<std::uint8_t>> ReadTosserConfig(const std::string& dir, std::string_view name,
                                                          std::size_t size, std::size_t revisionAt,
                                                          std::uint8_t revision, StatusLine& status,
                                                          std::size_t readMax) {
  std::vector<std::uint8_t> bytes(readMax > size ? readMax : size);
  platform::DosFile file;
  if (platform::OpenFile(file, dir + std::string(name), 1, platform::kModeReadOnly) != platform::kOk) {
    status.ShowFailure("Unable to open " + dir + std::string(name));
    return std::nullopt;
  }
  std::size_t got = platform::ReadUpTo(file, bytes);
  platform::Close(file);
  if (got > revisionAt && bytes[revisionAt] != revision) {
    status.ShowFailure("System file revision mismatch.");
    return std::nullopt;
  }
  if (got < size) {
    status.ShowFailure("Error reading " + std::string(name) + ".");
    return std::nullopt;
  }
  bytes.resize(got);
  return bytes;
}

FolderRecord SpecialFolder(std::string_view title, std::uint16_t board, std::uint32_t attributes, ByteSpan path) {
  FolderRecord folder;
  SetTitle(folder, title);
  folder.Board = board;
  folder.Attributes = attributes;
  SetPath(folder, path);
  return folder;
}

}  // namespace folders
