// The record files of the mailer, decoded for a person to read: each
// function takes the name to show and the file's bytes, and returns UTF-8
// text, one line per field or record. Short or damaged files are decoded
// as far as they reach and say so; nothing past the bytes is read.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace inspect {

using ByteSpan = std::span<const std::uint8_t>;

// LastCall.nnn: the 84-byte last-call record.
std::string ShowLastCall(std::string_view name, ByteSpan bytes);

// Inbound.HIS and Inbound.nnn: 102-byte history records, one line each.
std::string ShowHistory(std::string_view name, ByteSpan bytes);

// Folder.Cfg: 122-byte folder records as a table.
std::string ShowFolders(std::string_view name, ByteSpan bytes);

}  // namespace inspect
