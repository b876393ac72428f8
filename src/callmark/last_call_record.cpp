/*
 * Builds the texts, the call time and the byte images of the last-call and history records. The
 * two setters pad a caller's texts with zeros to a fixed length, and HistoryRecordOf takes that
 * padding off again and dates the entry from the clock passed in. The Encode overloads then place
 * each field at a fixed offset, numbers low byte first, whatever the host's byte order.
 */
#include "callmark/last_call_record.h"

#include <algorithm>

namespace callmark {
namespace {

void Put16(std::uint8_t* at, std::uint16_t v) {
  at[0] = static_cast<std::uint8_t>(v);
  at[1] = static_cast<std::uint8_t>(v >> 8);
}

void Put32(std::uint8_t* at, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) at[i] = static_cast<std::uint8_t>(v >> (8 * i));
}

bool IsLeap(std::uint32_t y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

// Whole years, then whole months, then days: 1 March 2000 gives 10957 + 59 + 1 for the leap day =
// 11017.
std::uint32_t DaysSince1970(std::uint32_t year, std::uint32_t month, std::uint32_t day) {
  static constexpr std::uint32_t kBeforeMonth[12] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};
  std::uint32_t days = 0;
  for (std::uint32_t y = 1970; y < year; ++y) days += IsLeap(y) ? 366 : 365;
  // A month outside 1 to 12 counts as January, which keeps the table index in range.
  std::uint32_t m = month >= 1 && month <= 12 ? month : 1;
  days += kBeforeMonth[m - 1];
  if (m > 2 && IsLeap(year)) days += 1;
  // Day 0 counts as day 1, since the unsigned subtraction would wrap.
  return days + (day > 0 ? day - 1 : 0);
}

}  // namespace

void SetLeftAligned(std::array<std::uint8_t, 31>& field, std::string_view text) {
  field.fill(0);
  // The length byte is 30 even for a shorter text, so the zeros behind it belong to the string.
  field[0] = 30;
  std::string_view t = text.substr(0, 30);
  std::copy(t.begin(), t.end(), field.begin() + 1);
}

void SetRightAligned(std::array<std::uint8_t, 41>& field, std::string_view text) {
  field.fill(0);
  field[0] = 30;
  std::string_view t = text.substr(0, 30);
  // The text ends at byte 30, not at the field's end: "Here" fills bytes 27 to 30.
  std::copy(t.begin(), t.end(), field.begin() + 1 + static_cast<std::ptrdiff_t>(30 - t.size()));
}

InboundHistoryRecord HistoryRecordOf(const LastCallRecord& call, const platform::DosDateTime& now) {
  InboundHistoryRecord h;
  h.Year = now.year;
  h.Month = now.month;
  h.Day = now.day;
  h.Hour = now.hour;
  h.Minute = now.minute;
  h.Second = now.second;
  h.Line = call.Line;
  h.DetailA = call.DetailA;
  h.DetailB = call.DetailB;
  h.DetailC = call.DetailC;

  // The name without the zero bytes that fill it out.
  std::size_t nameLength = std::min<std::size_t>(call.CallerName[0], 30);
  while (nameLength > 0 && call.CallerName[nameLength] == 0) --nameLength;
  h.CallerName[0] = static_cast<std::uint8_t>(nameLength);
  std::copy_n(call.CallerName.begin() + 1, nameLength, h.CallerName.begin() + 1);

  // The location without the zero bytes in front of it.
  std::size_t locationLength = std::min<std::size_t>(call.CallerLocation[0], 40);
  std::size_t first = 1;
  while (first <= locationLength && call.CallerLocation[first] == 0) ++first;
  // With "Here", `first` stops at 27 and the count is 30 + 1 - 27 = 4; an all-zero location gives
  // 0.
  std::size_t count = std::min<std::size_t>(locationLength + 1 - first, 38);
  h.CallerLocation[0] = static_cast<std::uint8_t>(count);
  std::copy_n(call.CallerLocation.begin() + static_cast<std::ptrdiff_t>(first), count, h.CallerLocation.begin() + 1);
  return h;
}

// AlreadyRecorded compares bytes 0 to 30 and those from 80 on, so moving the name or the time
// means changing it too.
std::array<std::uint8_t, kLastCallRecordSize> Encode(const LastCallRecord& r) {
  std::array<std::uint8_t, kLastCallRecordSize> b{};
  std::copy(r.CallerName.begin(), r.CallerName.end(), b.begin());
  std::copy(r.CallerLocation.begin(), r.CallerLocation.end(), b.begin() + 31);
  Put16(&b[72], r.Line);
  Put16(&b[74], r.DetailA);
  Put16(&b[76], r.DetailB);
  Put16(&b[78], r.DetailC);
  Put32(&b[80], r.CallTime);
  return b;
}

std::array<std::uint8_t, kHistoryRecordSize> Encode(const InboundHistoryRecord& r) {
  std::array<std::uint8_t, kHistoryRecordSize> b{};
  const std::uint16_t words[10] = {r.Year, r.Month,   r.Day,     r.Hour,    r.Minute,
                                   r.Second, r.Line, r.DetailA, r.DetailB, r.DetailC};
  for (int i = 0; i < 10; ++i) Put16(&b[static_cast<std::size_t>(2 * i)], words[i]);
  std::copy(r.CallerName.begin(), r.CallerName.end(), b.begin() + 20);
  std::copy(r.CallerLocation.begin(), r.CallerLocation.end(), b.begin() + 51);
  return b;
}

// The stamp's fields are used as they stand, with no time zone applied.
std::uint32_t SecondsSince1970(std::uint32_t stamp) {
  platform::DosDateTime t = platform::UnpackDosStamp(stamp);
  std::uint32_t days = DaysSince1970(t.year, t.month, t.day);
  return days * 86400u + t.hour * 3600u + t.minute * 60u + t.second;
}

}  // namespace callmark
