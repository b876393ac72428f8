// DOS dates, times and packed time stamps; millisecond waits.
#pragma once

#include <cstdint>
#include <ctime>
#include <optional>

namespace platform {

struct DosDateTime {
  std::uint16_t year = 1980;
  std::uint16_t month = 1;
  std::uint16_t day = 1;
  std::uint16_t dayOfWeek = 0;  // 0 Sunday
  std::uint16_t hour = 0;
  std::uint16_t minute = 0;
  std::uint16_t second = 0;
  std::uint16_t hundredths = 0;
};

// The current local date and time (TZ applies).
DosDateTime Now();

// A host time as local DOS date and time.
DosDateTime LocalDateTime(std::time_t t);

// A packed stamp: date word high (bits 15-9 year - 1980, 8-5 month,
// 4-0 day), time word low (15-11 hour, 10-5 minute, 4-0 seconds / 2).
std::uint32_t PackDosStamp(const DosDateTime& dt);
DosDateTime UnpackDosStamp(std::uint32_t stamp);

// The current moment as a packed stamp.
std::uint32_t NowStamp();

// Tests: fix the clock at a host time, or give it back (nullopt).
void SetClockForTest(std::optional<std::time_t> t);

// Sleeps for the milliseconds on a monotonic clock.
void Delay(unsigned milliseconds);

}  // namespace platform
