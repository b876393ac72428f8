// The names of the new files written beside their targets (file_replace.h),
// and the process a leftover one belongs to.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

// A new file is named "." then its process's id in five base-36 digits,
// "~" and five random digits: 12 characters, never more than a DOS name
// has, so a target whose path fits the host's limits has a new file whose
// path fits too, whatever the target's name.
inline constexpr char kNewNameDigits[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
inline constexpr std::size_t kPidDigits = 5;  // 36^5 is above the largest process id
inline constexpr std::size_t kRandomDigits = 5;
inline constexpr std::size_t kNewNameSize = 1 + kPidDigits + 1 + kRandomDigits;

inline std::string NewFileName(std::uint64_t pid, std::uint64_t random) {
  std::string name(kNewNameSize, '~');
  name[0] = '.';
  for (std::size_t i = kPidDigits; i >= 1; --i, pid /= 36) name[i] = kNewNameDigits[pid % 36];
  for (std::size_t i = 0; i < kRandomDigits; ++i, random /= 36) name[kPidDigits + 2 + i] = kNewNameDigits[random % 36];
  return name;
}

namespace new_file_detail {

inline int DigitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'Z') return c - 'A' + 10;
  return -1;
}

inline bool EqualFoldedAZ(std::string_view a, std::string_view b) {
  auto fold = [](char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; };
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (fold(a[i]) != fold(b[i])) return false;
  return true;
}

}  // namespace new_file_detail

// The process a new file's name carries, or 0 when the name is no new
// file's. Also the names of earlier versions, ".NAME.new-PID-XXXXXX", for
// the target `base` (any spelling of it).
inline std::int64_t PidOfNewFile(std::string_view name, std::string_view base) {
  if (name.size() == kNewNameSize && name[0] == '.' && name[kPidDigits + 1] == '~') {
    std::int64_t pid = 0;
    for (std::size_t i = 1; i < kNewNameSize; ++i) {
      if (i == kPidDigits + 1) continue;
      const int digit = new_file_detail::DigitValue(name[i]);
      if (digit < 0) return 0;
      if (i <= kPidDigits) pid = pid * 36 + digit;
    }
    return pid;
  }
  std::string prefix(1, '.');
  prefix.append(base).append(".new-");
  if (name.size() <= prefix.size() || !new_file_detail::EqualFoldedAZ(name.substr(0, prefix.size()), prefix)) return 0;
  std::string_view rest = name.substr(prefix.size());
  std::size_t digits = 0;
  std::int64_t pid = 0;
  for (; digits < rest.size() && rest[digits] >= '0' && rest[digits] <= '9'; ++digits)
    if (digits < 9) pid = pid * 10 + (rest[digits] - '0');
  if (digits == 0 || digits > 9 || digits >= rest.size() || rest[digits] != '-') return 0;
  return pid;
}

}  // namespace platform
