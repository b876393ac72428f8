// What the GEcho and FMail converters share: their configuration file,
// read whole before anything is written, and their special folders.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "folders/byte_fields.h"
#include "folders/folder_record.h"
#include "folders/status_line.h"

namespace folders {

// Reads dir + name, which must hold `size` bytes, with the revision byte
// `revision` at `revisionAt`; up to `readMax` bytes when that is more (the
// result then holds what the file has). A file that cannot be opened, of
// another revision, or too short for the fields is shown on the status
// line ("Unable to open ...", "System file revision mismatch.", "Error
// reading <name>.") and gives nothing.
std::optional<std::vector<std::uint8_t>> ReadTosserConfig(const std::string& dir, std::string_view name,
                                                          std::size_t size, std::size_t revisionAt,
                                                          std::uint8_t revision, StatusLine& status,
                                                          std::size_t readMax = 0);

// A special folder: AreaSelector and AkaIndex 0, the title, board,
// attributes and path given.
FolderRecord SpecialFolder(std::string_view title, std::uint16_t board, std::uint32_t attributes, ByteSpan path);

}  // namespace folders
