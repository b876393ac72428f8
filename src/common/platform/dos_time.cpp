#include "common/platform/dos_time.h"

#include <sys/time.h>
#include <time.h>

#include <cerrno>

namespace platform {
namespace {

std::optional<std::time_t> g_fixedClock;

}  // namespace

DosDateTime LocalDateTime(std::time_t t) {
  struct tm tmv {};
  localtime_r(&t, &tmv);
  DosDateTime dt;
  dt.year = static_cast<std::uint16_t>(tmv.tm_year + 1900);
  dt.month = static_cast<std::uint16_t>(tmv.tm_mon + 1);
  dt.day = static_cast<std::uint16_t>(tmv.tm_mday);
  dt.dayOfWeek = static_cast<std::uint16_t>(tmv.tm_wday);
  dt.hour = static_cast<std::uint16_t>(tmv.tm_hour);
  dt.minute = static_cast<std::uint16_t>(tmv.tm_min);
  dt.second = static_cast<std::uint16_t>(tmv.tm_sec > 59 ? 59 : tmv.tm_sec);
  return dt;
}

DosDateTime Now() {
  if (g_fixedClock) return LocalDateTime(*g_fixedClock);
  struct timeval tv {};
  gettimeofday(&tv, nullptr);
  DosDateTime dt = LocalDateTime(tv.tv_sec);
  dt.hundredths = static_cast<std::uint16_t>(tv.tv_usec / 10000);
  return dt;
}

std::uint32_t PackDosStamp(const DosDateTime& dt) {
  // DOS stamps hold the years 1980 to 2107; an earlier moment packs as the
  // first of them, a later one as the last year.
  if (dt.year < 1980) return ((1u << 5) | 1u) << 16;
  unsigned year = dt.year > 2107 ? 127u : dt.year - 1980u;
  std::uint32_t date = (year << 9) | ((dt.month & 0x0Fu) << 5) | (dt.day & 0x1Fu);
  std::uint32_t time = ((dt.hour & 0x1Fu) << 11) | ((dt.minute & 0x3Fu) << 5) | ((dt.second / 2u) & 0x1Fu);
  return (date << 16) | time;
}

DosDateTime UnpackDosStamp(std::uint32_t stamp) {
  std::uint32_t date = stamp >> 16, time = stamp & 0xFFFFu;
  DosDateTime dt;
  dt.year = static_cast<std::uint16_t>(1980 + (date >> 9));
  dt.month = static_cast<std::uint16_t>((date >> 5) & 0x0F);
  dt.day = static_cast<std::uint16_t>(date & 0x1F);
  dt.hour = static_cast<std::uint16_t>(time >> 11);
  dt.minute = static_cast<std::uint16_t>((time >> 5) & 0x3F);
  dt.second = static_cast<std::uint16_t>((time & 0x1F) * 2);
  return dt;
}

std::uint32_t NowStamp() { return PackDosStamp(Now()); }

void SetClockForTest(std::optional<std::time_t> t) { g_fixedClock = t; }

void Delay(unsigned milliseconds) {
  struct timespec deadline {};
  clock_gettime(CLOCK_MONOTONIC, &deadline);
  deadline.tv_sec += milliseconds / 1000;
  deadline.tv_nsec += static_cast<long>(milliseconds % 1000) * 1000000L;
  if (deadline.tv_nsec >= 1000000000L) {
    deadline.tv_sec += 1;
    deadline.tv_nsec -= 1000000000L;
  }
  while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &deadline, nullptr) == EINTR) {
  }
}

}  // namespace platform
