#include "common/decimal.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string_view>

namespace {

constexpr std::int32_t kMin32 = INT32_MIN;
constexpr std::int32_t kMax32 = INT32_MAX;

TEST(SignedDecimal, ReadsTheWholeTextOrNothing) {
  struct Case {
    std::string_view text;
    bool leadingBlanks;
    std::int32_t min, max;
    std::optional<std::int32_t> value;
  } cases[] = {
      {"7", false, kMin32, kMax32, 7},
      {"007", false, kMin32, kMax32, 7},
      {"+12", false, kMin32, kMax32, 12},
      {"-12", false, kMin32, kMax32, -12},
      {"", false, kMin32, kMax32, 0},  // no digits read as 0
      {"+", false, kMin32, kMax32, 0},
      {"-", false, kMin32, kMax32, 0},
      {"  5", true, kMin32, kMax32, 5},
      {"  -5", true, kMin32, kMax32, -5},
      {"   ", true, kMin32, kMax32, 0},
      {" 5", false, kMin32, kMax32, std::nullopt},  // blanks only where allowed
      {"5 ", true, kMin32, kMax32, std::nullopt},   // never after the number
      {"- 5", true, kMin32, kMax32, std::nullopt},
      {"1x", false, kMin32, kMax32, std::nullopt},
      {"x1", false, kMin32, kMax32, std::nullopt},
      {"1.0", false, kMin32, kMax32, std::nullopt},
      {"+-1", false, kMin32, kMax32, std::nullopt},
      {"$1", false, kMin32, kMax32, std::nullopt},
      {"2147483647", false, kMin32, kMax32, kMax32},
      {"-2147483648", false, kMin32, kMax32, kMin32},
      {"2147483648", false, kMin32, kMax32, std::nullopt},
      {"-2147483649", false, kMin32, kMax32, std::nullopt},
      {"99999999999999999999999", false, kMin32, kMax32, std::nullopt},  // no wrap back into range
      {"32767", true, -32768, 32767, 32767},
      {"-32768", true, -32768, 32767, -32768},
      {"32768", true, -32768, 32767, std::nullopt},
      {"-32769", true, -32768, 32767, std::nullopt},
      {"4294967296", false, kMin32, kMax32, std::nullopt},
  };
  for (const Case& c : cases)
    EXPECT_EQ(common::SignedDecimal(c.text, c.leadingBlanks, c.min, c.max), c.value) << '"' << c.text << '"';
}

}  // namespace
