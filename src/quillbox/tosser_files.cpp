/*
 * Opens and checks a tosser's configuration file and builds the special folder records.
 * ReadTosserConfig goes through OpenTosserFile and passes its failure on unchanged; an empty
 * Failure means success.
 */
#include "quillbox/tosser_files.h"

#include "common/platform/dos_error.h"
#include "common/platform/dos_file.h"

namespace quillbox {

Failure OpenTosserFile(platform::DosFile& file, const std::string& dir, std::string_view name) {
  // No separator is added, so `dir` must be empty or already end in one.
  const std::string path = dir + std::string(name);
  if (platform::OpenFile(file, path, 1, platform::kModeReadOnly) != platform::kOk) return "Unable to open " + path;
  return std::nullopt;
}

Failure ReadTosserConfig(std::vector<std::uint8_t>& bytes, const std::string& dir, std::string_view name,
                         std::size_t size, std::size_t revisionAt, std::uint8_t revision, std::size_t readMax) {
  bytes.assign(readMax > size ? readMax : size, 0);
  platform::DosFile file;
  if (Failure failure = OpenTosserFile(file, dir, name)) return failure;
  std::size_t got = platform::ReadUpToOrHalt(file, bytes);
  platform::CloseOrHalt(file);
  // The revision is tested before the length, so a short file of another revision reports the
  // mismatch. One that ends before the revision byte gets the read error.
  if (got > revisionAt && bytes[revisionAt] != revision) return "System file revision mismatch.";
  if (got < size) return "Error reading " + std::string(name) + ".";
  bytes.resize(got);
  return std::nullopt;
}

FolderRecord SpecialFolder(std::string_view title, std::uint16_t board, std::uint32_t attributes, ByteSpan path) {
  FolderRecord folder;
  SetTitle(folder, title);
  folder.Board = board;
  folder.Attributes = attributes;
  SetPath(folder, path);
  return folder;
}

}  // namespace quillbox
