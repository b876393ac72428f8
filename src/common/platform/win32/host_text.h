// Host texts between UTF-8, which the platform layer keeps, and the
// UTF-16 that the wide Win32 calls take and give.
#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <string>
#include <string_view>

namespace platform {

inline std::wstring WideText(std::string_view utf8) {
  if (utf8.empty()) return {};
  const int size = static_cast<int>(utf8.size());
  const int n = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(n > 0 ? n : 0), L'\0');
  if (n > 0) MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, wide.data(), n);
  return wide;
}

inline std::string Utf8Text(std::wstring_view wide) {
  if (wide.empty()) return {};
  const int size = static_cast<int>(wide.size());
  const int n = WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, nullptr, 0, nullptr, nullptr);
  std::string utf8(static_cast<std::size_t>(n > 0 ? n : 0), '\0');
  if (n > 0) WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, utf8.data(), n, nullptr, nullptr);
  return utf8;
}

// The query that lists every entry of a host folder: "DIR\*".
inline std::wstring EveryEntryOf(const std::string& dir) {
  std::wstring query = WideText(dir);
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
