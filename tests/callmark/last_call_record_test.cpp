/*
 * Checks the conversion of packed DOS stamps to seconds since 1970, and the caller texts on their
 * way from a last-call record to a history record. The two setters pad a text with zeros to 30
 * characters behind a length byte, and HistoryRecordOf takes that padding off again. Each test
 * builds its own values, so their order does not matter.
 */
#include "callmark/last_call_record.h"

#include <gtest/gtest.h>

#include "common/platform/dos_time.h"

namespace {

// A DOS stamp keeps seconds in steps of two, so the cases use even seconds; an odd one would come
// back one lower.
std::uint32_t Stamp(int y, int mo, int d, int h, int mi, int s) {
  platform::DosDateTime dt;
  dt.year = static_cast<std::uint16_t>(y);
  dt.month = static_cast<std::uint16_t>(mo);
  dt.day = static_cast<std::uint16_t>(d);
  dt.hour = static_cast<std::uint16_t>(h);
  dt.minute = static_cast<std::uint16_t>(mi);
  dt.second = static_cast<std::uint16_t>(s);
  return platform::PackDosStamp(dt);
}

TEST(LastCallRecord, SecondsSince1970) {
  struct Case {
    std::uint32_t stamp;
    // Taken modulo 2^32: the last case expects 4354819198 - 4294967296 = 59851902. The two stamps
    // of 2100 lie 86400 apart, one day, which leaves no room for a February 29.
    std::uint32_t seconds;
  } cases[] = {
      {Stamp(1980, 1, 1, 0, 0, 0), 315532800u},
      {Stamp(1993, 6, 15, 14, 30, 22), 740154622u},
      {Stamp(2000, 2, 29, 12, 0, 0), 951825600u},    // 2000 is a leap year
      {Stamp(2100, 2, 28, 0, 0, 0), 4107456000u},
      {Stamp(2100, 3, 1, 0, 0, 0), 4107542400u},     // 2100 is not
      {Stamp(2107, 12, 31, 23, 59, 58), 4354819198u - 4294967296u},  // the 32-bit sum wraps
  };
  for (const Case& c : cases) EXPECT_EQ(callmark::SecondsSince1970(c.stamp), c.seconds) << std::hex << c.stamp;
}

TEST(LastCallRecord, NameLeftAndLocationRightAligned) {
  callmark::LastCallRecord r;
  callmark::SetLeftAligned(r.CallerName, std::string(35, 'n'));
  EXPECT_EQ(r.CallerName[0], 30);
  EXPECT_EQ(std::string(r.CallerName.begin() + 1, r.CallerName.end()), std::string(30, 'n'));

  callmark::SetRightAligned(r.CallerLocation, "Twelve chars");
  // The length counts the padding too: 30 - 12 = 18 zeros stand before the text.
  EXPECT_EQ(r.CallerLocation[0], 30);
  EXPECT_EQ(std::string(r.CallerLocation.begin() + 1, r.CallerLocation.begin() + 31),
            std::string(18, '\0') + "Twelve chars");
  EXPECT_EQ(std::string(r.CallerLocation.begin() + 31, r.CallerLocation.end()), std::string(10, '\0'));

  callmark::SetRightAligned(r.CallerLocation, "ABCDEFGHIJKLMNOPQRSTUVWXYZ12345");  // 31: the first 30 stay
  EXPECT_EQ(std::string(r.CallerLocation.begin() + 1, r.CallerLocation.begin() + 31), "ABCDEFGHIJKLMNOPQRSTUVWXYZ1234");
}

TEST(LastCallRecord, HistoryTextsLoseTheirFillingZeros) {
  callmark::LastCallRecord r;
  callmark::SetLeftAligned(r.CallerName, "Inbound Fax");
  callmark::SetRightAligned(r.CallerLocation, "Twelve chars");
  callmark::InboundHistoryRecord h = callmark::HistoryRecordOf(r, platform::DosDateTime{});
  EXPECT_EQ(h.CallerName[0], 11);
  EXPECT_EQ(std::string(h.CallerName.begin() + 1, h.CallerName.begin() + 12), "Inbound Fax");
  // Down from 30, as the 18 leading zeros are gone and the text moves up to the length byte.
  EXPECT_EQ(h.CallerLocation[0], 12);
  EXPECT_EQ(std::string(h.CallerLocation.begin() + 1, h.CallerLocation.begin() + 13), "Twelve chars");

  callmark::LastCallRecord fax;  // an empty location stays empty
  callmark::SetLeftAligned(fax.CallerName, "Inbound Fax");
  EXPECT_EQ(callmark::HistoryRecordOf(fax, platform::DosDateTime{}).CallerLocation[0], 0);
}

}  // namespace
