// What the folder listings of the Win32 layer share: the query that lists
// every entry of a folder, and the time a listing gives in seconds.
#pragma once

#include <cstdint>
#include <string>

#include "common/platform/win32/wide_text.h"

namespace platform {

// The query that lists every entry of a host folder: "DIR\*".
inline std::wstring EveryEntryOf(const std::string& dir) {
  std::wstring query = win32::Utf16Of(dir);
  if (!query.empty() && query.back() != L'\\' && query.back() != L'/' && query.back() != L':') query += L'\\';
  query += L'*';
  return query;
}

// A FILETIME (100 ns steps since 1601) as seconds since 1970, and the
// steps within the second.
inline std::int64_t UnixSeconds(const FILETIME& ft, std::uint32_t* steps = nullptr) {
  const std::uint64_t ticks = (std::uint64_t{ft.dwHighDateTime} << 32) | ft.dwLowDateTime;
  constexpr std::uint64_t kTicksTo1970 = 116444736000000000ull;
  const std::int64_t since1970 = static_cast<std::int64_t>(ticks - kTicksTo1970);
  std::int64_t seconds = since1970 / 10000000;
  std::int64_t rest = since1970 % 10000000;
  if (rest < 0) {
    rest += 10000000;
    --seconds;
  }
  if (steps != nullptr) *steps = static_cast<std::uint32_t>(rest);
  return seconds;
}

}  // namespace platform
