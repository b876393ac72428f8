/*
 * Pins down, with fixed inputs and expected results, how text becomes a port number, how that
 * number becomes a zero-based FOSSIL port, and how an argument becomes a command ending in a
 * carriage return.
 */
#include "dialnix/modem_command.h"

#include <gtest/gtest.h>

namespace dialnix {
namespace {

// Leading blanks, a sign and leading zeros are accepted, but anything after the digits, even a
// blank, gives 0, as does a value outside -32768 to 32767.
TEST(PortNumber, ReadsADecimalNumberElseZero) {
  struct Case {
    std::string_view text;
    int number;
  } cases[] = {
      {"1", 1},        {"2", 2},         {"  3", 3},     {"017", 17},     {"+4", 4},     {"-1", -1},
      {"32767", 32767}, {"-32768", -32768}, {"32768", 0}, {"99999999999", 0}, {"", 0},   {" ", 0},
      {"x", 0},        {"1x", 0},        {"1 ", 0},      {"$1", 0},       {"-", 0},      {"1.0", 0},
  };
  for (const Case& c : cases) EXPECT_EQ(PortNumber(c.text), c.number) << '"' << c.text << '"';
}

TEST(PortNumber, FossilPortIsOneLess) {
  EXPECT_EQ(FossilPortOf(1), 0);
  EXPECT_EQ(FossilPortOf(2), 1);
  // The subtraction wraps in 16 bits, so the 0 of an unreadable number becomes 0xFFFF.
  EXPECT_EQ(FossilPortOf(0), 0xFFFF);
  EXPECT_EQ(FossilPortOf(-1), 0xFFFE);
}

TEST(ModemCommand, UpperCasesAToZAndEndsWithCarriageReturn) {
  EXPECT_EQ(ModemCommandOf("at&v"), "AT&V\r");
  EXPECT_EQ(ModemCommandOf("ats0=1"), "ATS0=1\r");
  EXPECT_EQ(ModemCommandOf(""), "\r");
  // Only a to z fold: code page 437 letters stay as they are.
  EXPECT_EQ(ModemCommandOf("at\x84\x81"), "AT\x84\x81\r");
}

TEST(ModemCommand, LongArgumentIsCutSoTheCarriageReturnStays) {
  std::string command = ModemCommandOf(std::string(300, 'a'));
  ASSERT_EQ(command.size(), kModemCommandMax);
  EXPECT_EQ(command, std::string(254, 'A') + "\r");
  // 254 letters plus the carriage return just fill the 255-byte limit.
  EXPECT_EQ(ModemCommandOf(std::string(254, 'b')), std::string(254, 'B') + "\r");
  EXPECT_EQ(ModemCommandOf(std::string(253, 'c')), std::string(253, 'C') + "\r");
}

}  // namespace
}  // namespace dialnix
