/*
 * Reads fields out of raw record bytes and lays them out as text for the views. The readers check
 * their range with Holds before touching a byte, and give 0 or a shorter text where the bytes end.
 * Text stays in code page 437, one byte a character, while it is trimmed and padded; Line converts
 * it to UTF-8 last, so widths counted in bytes match the columns.
 */
#include "inspect/record_text.h"

#include <cstdio>

#include "common/platform/cp437.h"

namespace inspect {

bool Holds(ByteSpan bytes, std::size_t at, std::size_t size) {
  // Written as a subtraction because at + size could wrap around for huge values; the first test
  // keeps the subtraction from going below zero. With 10 bytes, 4 at offset 8 fail, since only 2
  // remain.
  return at <= bytes.size() && size <= bytes.size() - at;
}

// Low byte first: 34 12 in hexadecimal gives 0x1234. A missing word reads as 0 like a stored one,
// so a caller that must tell them apart asks Holds first.
std::uint16_t Word(ByteSpan bytes, std::size_t at) {
  if (!Holds(bytes, at, 2)) return 0;
  return static_cast<std::uint16_t>(bytes[at] | bytes[at + 1] << 8);
}

std::uint32_t Long(ByteSpan bytes, std::size_t at) {
  if (!Holds(bytes, at, 4)) return 0;
  std::uint32_t v = 0;
  // Widened before the shift, as a byte of 0x80 or more moved up by 24 would not fit a signed int.
  for (std::size_t i = 0; i < 4; ++i) v |= static_cast<std::uint32_t>(bytes[at + i]) << (8 * i);
  return v;
}

// The text is limited by the length byte, the capacity and the bytes left: length 200, capacity 30
// and 12 bytes remaining give 12 characters. The length handed back is the raw byte, so a caller
// can see that it was too large.
std::string PText(ByteSpan bytes, std::size_t at, std::size_t capacity, std::uint8_t* length) {
  if (length != nullptr) *length = 0;
  if (!Holds(bytes, at, 1)) return {};
  const std::uint8_t n = bytes[at];
  if (length != nullptr) *length = n;
  std::size_t take = n < capacity ? n : capacity;
  if (!Holds(bytes, at + 1, take)) take = bytes.size() - (at + 1);
  return std::string(reinterpret_cast<const char*>(bytes.data() + at + 1), take);
}

std::string ZText(ByteSpan bytes, std::size_t at, std::size_t size) {
  std::string out;
  // A field filled to its end needs no terminator, as size stops the loop.
  for (std::size_t i = 0; i < size && Holds(bytes, at + i, 1) && bytes[at + i] != 0; ++i)
    out += static_cast<char>(bytes[at + i]);
  return out;
}

std::string TrimZeros(std::string_view text) {
  // Zeros are dropped at both ends, which serves left-aligned and right-aligned texts alike; zeros
  // between characters stay.
  const std::size_t first = text.find_first_not_of('\0');
  if (first == std::string_view::npos) return {};
  const std::size_t last = text.find_last_not_of('\0');
  return std::string(text.substr(first, last - first + 1));
}

// Pads but does not cut, so a longer text pushes the columns after it to the right.
std::string Left(std::string_view text, std::size_t width) {
  std::string out(text);
  if (out.size() < width) out.append(width - out.size(), ' ');
  return out;
}

std::string Right(std::string_view text, std::size_t width) {
  std::string out;
  if (text.size() < width) out.append(width - text.size(), ' ');
  return out.append(text);
}

std::string Number(std::uint32_t value, std::size_t width) { return Right(std::to_string(value), width); }

std::string Hex8(std::uint32_t value) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%08X", static_cast<unsigned>(value));
  return text;
}

std::string Line(std::string_view cp437) {
  // Drops the blanks that padding left at the end; a line of nothing but blanks becomes empty.
  const std::size_t end = cp437.find_last_not_of(' ');
  return platform::Cp437ToUtf8(cp437.substr(0, end == std::string_view::npos ? 0 : end + 1)) + "\n";
}

std::string CalendarText(std::uint32_t seconds) {
  // Civil from days: the count is local time as the mailer keeps it, no zone.
  const std::int64_t days = seconds / 86400;
  const std::uint32_t rest = seconds % 86400;
  // Counts days from 1 March of year 0, which puts a leap day at the end of its year; 146097 is
  // the number of days in 400 years. For 86400 seconds, days is 1, z 719469, era 4, yoe 369 and
  // doy 307, which gives 1970-01-02.
  const std::int64_t z = days + 719468;
  const std::int64_t era = z / 146097;
  const std::int64_t doe = z - era * 146097;
  const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const std::int64_t mp = (5 * doy + 2) / 153;
  const std::int64_t day = doy - (153 * mp + 2) / 5 + 1;
  // Months count from March, so mp 10 and 11 are January and February, and these belong to the
  // next calendar year.
  const std::int64_t month = mp < 10 ? mp + 3 : mp - 9;
  const std::int64_t year = yoe + era * 400 + (month <= 2 ? 1 : 0);
  char text[32];
  std::snprintf(text, sizeof text, "%04lld-%02lld-%02lld %02u:%02u:%02u", static_cast<long long>(year),
                static_cast<long long>(month), static_cast<long long>(day), rest / 3600, rest / 60 % 60,
                rest % 60);
  return text;
}

std::string Count(std::size_t n, std::string_view one, std::string_view many) {
  return std::to_string(n) + " " + std::string(n == 1 ? one : many);
}

}  // namespace inspect
