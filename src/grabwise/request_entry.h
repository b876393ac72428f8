// Request.Cfg, the mailer's list of protected files: records of 59 bytes
// from offset 0, no header.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace grabwise {

inline constexpr std::uint32_t kRequestEntrySize = 59;

struct RequestEntry {
  std::string ProtectedFile;  // path and name, at most 41 characters
  std::string Password;       // at most 17 characters
  std::uint8_t Active = 0;    // zero: the entry is skipped
};

// Decodes one record; `record` holds at least 59 bytes and only those are read.
RequestEntry ParseRequestEntry(std::span<const std::uint8_t> record);

// The part of a stored name after its last backslash (all of it when it
// has none): only the file name is protected, wherever it lies.
std::string_view ProtectedName(std::string_view protectedFile);

}  // namespace grabwise
