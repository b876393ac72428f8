// The local date and time, and waits, from the Windows clocks.
#include "common/platform/dos_time.h"

#include <ctime>

#include "common/platform/dos_stamp.h"
#include "common/platform/win32/listing.h"

namespace platform {

DosDateTime LocalDateTime(std::time_t t) {
  // The C run-time's local time: the system's time zone, or TZ where it
  // is set, as on POSIX.
  struct tm tmv {};
  if (localtime_s(&tmv, &t) != 0) {
    // Beyond what the run-time converts: packs as the first or last
    // moment a DOS stamp holds.
    tmv = {};
    tmv.tm_year = t < 0 ? 0 : 9999 - 1900;
    tmv.tm_mday = 1;
  }
  return DateTimeOfTm(tmv);
}

DosDateTime Now() {
  if (FixedClock()) return LocalDateTime(*FixedClock());
  FILETIME now;
  GetSystemTimeAsFileTime(&now);
  std::uint32_t steps = 0;
  DosDateTime dt = LocalDateTime(static_cast<std::time_t>(UnixSeconds(now, &steps)));
  dt.hundredths = static_cast<std::uint16_t>(steps / 100000);
  return dt;
}

void Delay(unsigned milliseconds) {
  // Sleep wakes on the system's tick, early or late: the performance
  // counter decides when the time is up.
  LARGE_INTEGER frequency, now;
  QueryPerformanceFrequency(&frequency);
  QueryPerformanceCounter(&now);
  const long long deadline = now.QuadPart + (frequency.QuadPart * milliseconds + 999) / 1000;
  while (now.QuadPart < deadline) {
    const long long left = (deadline - now.QuadPart) * 1000 / frequency.QuadPart;
    Sleep(static_cast<DWORD>(left > 0 ? left : 1));
    QueryPerformanceCounter(&now);
  }
}

}  // namespace platform
