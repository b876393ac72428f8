// What the GEcho and FMail converters share: their configuration file,
// read whole before anything is written, and their special folders.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/platform/dos_file.h"
#include "quillbox/byte_fields.h"
#include "quillbox/converters.h"
#include "quillbox/folder_record.h"

namespace quillbox {

// Opens dir + name for reading, as a file of bytes; one that cannot be
// opened fails with "Unable to open " + dir + name (no "!" for a tosser).
Failure OpenTosserFile(platform::DosFile& file, const std::string& dir, std::string_view name);

// Reads dir + name into `bytes`: it must hold `size` bytes, with the
// revision byte `revision` at `revisionAt`; up to `readMax` bytes when that
// is more (`bytes` then holds what the file has). A file that cannot be
// opened, of another revision, or too short for the fields fails ("Unable
// to open ...", "System file revision mismatch.", "Error reading <name>.").
Failure ReadTosserConfig(std::vector<std::uint8_t>& bytes, const std::string& dir, std::string_view name,
                         std::size_t size, std::size_t revisionAt, std::uint8_t revision, std::size_t readMax = 0);

// A special folder: AreaSelector and AkaIndex 0, the title, board,
// attributes and path given.
FolderRecord SpecialFolder(std::string_view title, std::uint16_t board, std::uint32_t attributes, ByteSpan path);

}  // namespace quillbox
