// FD.Sys, the mailer's main configuration, built from raw bytes at the
// record's own offsets.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string_view>
#include <utility>

#include "bytes/byte_writer.h"

namespace testsupport {

// One record of 14699 bytes; the path texts a program reads one at a time
// are 71 bytes each, a text ended by a zero byte.
inline constexpr std::size_t kFdSysSize = 14699;
inline constexpr std::size_t kFdSysTextSize = 71;
inline constexpr std::size_t kFdSysSystemDirectory = 9406;
inline constexpr std::size_t kFdSysRequestDirectoryList = 1060;
inline constexpr std::size_t kFdSysRequestAliasList = 1131;

// A whole record of `fill` bytes whose texts at the given offsets hold the
// given texts.
inline Bytes FdSys(std::initializer_list<std::pair<std::size_t, std::string_view>> texts, std::uint8_t fill = 0) {
  Bytes b(kFdSysSize, fill);
  for (const auto& [at, text] : texts) b.Z(at, text, kFdSysTextSize);
  return b;
}

}  // namespace testsupport
