/*
 * Checks the packing of DOS date stamps, the clock and the delay. The clock test pins the time,
 * takes one reading and releases the clock before it compares.
 */
#include "common/platform/dos_time.h"

#include <gtest/gtest.h>

#include <chrono>

#include "support/temp_dir.h"

namespace {

TEST(DosTime, PackAndUnpack) {
  platform::DosDateTime dt;
  dt.year = 1993;
  dt.month = 6;
  dt.day = 15;
  dt.hour = 14;
  dt.minute = 30;
  dt.second = 23;  // kept in 2-second steps
  std::uint32_t stamp = platform::PackDosStamp(dt);
  // Years count from 1980, so 1993 is stored as 13. Second 23 is stored as 23 / 2 = 11 and comes
  // back as 22.
  EXPECT_EQ(stamp, (((13u << 9) | (6u << 5) | 15u) << 16) | ((14u << 11) | (30u << 5) | 11u));
  platform::DosDateTime back = platform::UnpackDosStamp(stamp);
  EXPECT_EQ(back.year, 1993);
  EXPECT_EQ(back.month, 6);
  EXPECT_EQ(back.day, 15);
  EXPECT_EQ(back.hour, 14);
  EXPECT_EQ(back.minute, 30);
  EXPECT_EQ(back.second, 22);
}

TEST(DosTime, NowIsLocalTimeWithWeekday) {
  testsupport::ScopedEnv tz("TZ", "UTC");
  // Makes the C library take up the TZ just set.
  tzset();
  platform::SetClockForTest(std::time_t{731030400});  // Tuesday 2 March 1993 00:00 UTC
  platform::DosDateTime now = platform::Now();
  platform::SetClockForTest(std::nullopt);
  EXPECT_EQ(now.year, 1993);
  EXPECT_EQ(now.month, 3);
  EXPECT_EQ(now.day, 2);
  // Sunday is 0, so Tuesday is 2.
  EXPECT_EQ(now.dayOfWeek, 2);
}

TEST(DosTime, DelayWaitsAtLeastTheTime) {
  auto start = std::chrono::steady_clock::now();
  platform::Delay(30);
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(30));
}

}  // namespace
