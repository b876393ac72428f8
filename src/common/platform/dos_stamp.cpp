// DOS packed time stamps, and the clock a test fixes.
#include "common/platform/dos_stamp.h"

#include "common/platform/dos_time.h"

namespace platform {
namespace {

std::optional<std::time_t> g_fixedClock;

}  // namespace

const std::optional<std::time_t>& FixedClock() { return g_fixedClock; }

DosDateTime DateTimeOfTm(const std::tm& tmv) {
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

}  // namespace platform
