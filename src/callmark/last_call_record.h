// The mailer's last-call record (84 bytes) and inbound history record
// (102 bytes), and the caller time in seconds since 1970.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "common/platform/dos_time.h"

namespace callmark {

inline constexpr std::uint32_t kLastCallRecordSize = 84;
inline constexpr std::uint32_t kHistoryRecordSize = 102;

struct LastCallRecord {
  std::array<std::uint8_t, 31> CallerName{};      // length byte, 30 characters
  std::array<std::uint8_t, 41> CallerLocation{};  // length byte, 40 characters
  std::uint16_t Line = 0;
  std::uint16_t DetailA = 0;
  std::uint16_t DetailB = 0;
  std::uint16_t DetailC = 0;
  std::uint32_t CallTime = 0;
};

struct InboundHistoryRecord {
  std::uint16_t Year = 0, Month = 0, Day = 0, Hour = 0, Minute = 0, Second = 0;
  std::uint16_t Line = 0, DetailA = 0, DetailB = 0, DetailC = 0;
  std::array<std::uint8_t, 31> CallerName{};      // length byte, up to 30
  std::array<std::uint8_t, 39> CallerLocation{};  // length byte, up to 38
};

// The name: the first 30 characters, then zero bytes up to 30; length 30.
void SetLeftAligned(std::array<std::uint8_t, 31>& field, std::string_view text);
// The location: zero bytes first, then the first 30 characters, so that
// the text ends at character 30; length 30.
void SetRightAligned(std::array<std::uint8_t, 41>& field, std::string_view text);

// The history record for a call, dated `now`.
InboundHistoryRecord HistoryRecordOf(const LastCallRecord& call, const platform::DosDateTime& now);

std::array<std::uint8_t, kLastCallRecordSize> Encode(const LastCallRecord& r);
std::array<std::uint8_t, kHistoryRecordSize> Encode(const InboundHistoryRecord& r);

// Seconds from 1 January 1970 to a packed DOS stamp, its local time taken
// as it stands; days counted by the calendar (2100 is no leap year).
std::uint32_t SecondsSince1970(std::uint32_t stamp);

}  // namespace callmark
