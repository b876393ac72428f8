#include "scrivane/render.h"

#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <cstring>

#include "scrivane/sections.h"
#include "scrivane/split_lines.h"

namespace scrivane {
namespace {

using testsupport::Lines;
using testsupport::SplitLines;

template <std::size_t N>
sysconfig::ZField<N> Field(std::string_view bytes) {
  sysconfig::ZField<N> f;
  std::memcpy(f.bytes.data(), bytes.data(), bytes.size() < N ? bytes.size() : N);
  return f;
}

// What an Append form writes after the text already on a line, which it
// keeps.
template <typename Append, typename... Args>
std::string Appended(Append append, const Args&... args) {
  std::string line = "|";
  append(line, args...);
  EXPECT_EQ(line.substr(0, 1), "|");
  return line.substr(1);
}

TEST(Label, NameDotsColonAndSpaceMakeTwentyNineCharacters) {
  struct Case {
    std::string_view name;
    std::string_view label;
  };
  const Case cases[] = {
      {"Log Level", "Log Level..................: "},
      {"End", "End........................: "},
      {"Seconds before loading BBS", "Seconds before loading BBS.: "},
      {"File Request Directory List", "File Request Directory List: "},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Label(c.name), c.label);
    EXPECT_EQ(Label(c.name).size(), 29u);
  }
}

TEST(Label, NumberedLabelsPutTheNumberInTwoColumns) {
  const auto label = [](std::string& line, std::string_view prefix, unsigned number) {
    AppendLabel(line, prefix, number);
  };
  EXPECT_EQ(Appended(label, "Macro Key #", 1u), "Macro Key # 1..............: ");
  EXPECT_EQ(Appended(label, "Macro Key #", 24u), "Macro Key #24..............: ");
  EXPECT_EQ(Appended(label, "Hidden Dialing Prefix ", 0u), "Hidden Dialing Prefix  0...: ");
  EXPECT_EQ(Appended(label, "External Mail String #", 10u), "External Mail String #10...: ");
  EXPECT_EQ(Appended(label, "System AKA #", 20u), "System AKA #20.............: ");
}

TEST(Heading, FiveLinesAroundTheTitle) {
  Text text;
  AppendHeading(text, "\xBA     {Mailer Configuration}     \xBA");
  const Lines out = SplitLines(text);
  ASSERT_EQ(out.size(), 5u);
  EXPECT_EQ(out[0], "");
  EXPECT_EQ(out[1], "\xC9" + std::string(32, '\xCD') + "\xBB");
  EXPECT_EQ(out[2], "\xBA     {Mailer Configuration}     \xBA");
  EXPECT_EQ(out[3], "\xC8" + std::string(32, '\xCD') + "\xBC");
  EXPECT_EQ(out[4], "");
}

TEST(Render, Numbers) {
  struct Case {
    std::string got;
    std::string_view want;
  };
  const Case cases[] = {
      {Appended(AppendNumber, 0u), "0"},
      {Appended(AppendNumber, 255u), "255"},
      {Appended(AppendNumber, 65535u), "65535"},
      {Appended(AppendSignedNumber, std::int32_t{0}), "0"},
      {Appended(AppendSignedNumber, std::int32_t{-1}), "-1"},
      {Appended(AppendSignedNumber, std::int32_t{INT32_MIN}), "-2147483648"},
      {Appended(AppendSignedNumber, std::int32_t{INT32_MAX}), "2147483647"},
      {Appended(AppendTwoColumn, 0u), " 0"},
      {Appended(AppendTwoColumn, 5u), " 5"},
      {Appended(AppendTwoColumn, 99u), "99"},
      {Appended(AppendTwoColumn, 120u), "120"},
      {Appended(AppendPadded, std::string_view("7"), std::size_t{3}), "  7"},
      {Appended(AppendPadded, std::string_view("-2147483648"), std::size_t{6}), "-2147483648"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.got, c.want);
}

TEST(Render, TimesAreTwoTwoColumnNumbers) {
  EXPECT_EQ(Appended(AppendTime, sysconfig::TimeOfDay{8, 5}), " 8: 5");
  EXPECT_EQ(Appended(AppendTime, sysconfig::TimeOfDay{0, 0}), " 0: 0");
  EXPECT_EQ(Appended(AppendTime, sysconfig::TimeOfDay{23, 59}), "23:59");
  EXPECT_EQ(Appended(AppendTime, sysconfig::TimeOfDay{255, 200}), "255:200");
}

TEST(Render, TextStopsAtTheZeroByteOrTheFieldsEnd) {
  EXPECT_EQ(Field<11>(std::string_view("RA\0XYZ", 6)).Text(), "RA");
  EXPECT_EQ(Field<11>("").Text(), "");
  EXPECT_EQ(Field<11>("ABCDEFGHIJKLMNOP").Text(), "ABCDEFGHIJK");
}

TEST(Render, MaskedTextShowsOneStarPerCharacter) {
  EXPECT_EQ(Appended(AppendMasked, Field<21>("Secret").Text()), "******");
  EXPECT_EQ(Appended(AppendMasked, Field<21>("").Text()), "");
  EXPECT_EQ(Appended(AppendMasked, Field<21>(std::string(30, 'x')).Text()), std::string(21, '*'));
}

TEST(Render, ColourListIsTwoColumnNumbersSeparatedByOneSpace) {
  std::array<std::uint8_t, 11> sevens;
  sevens.fill(7);
  EXPECT_EQ(Appended(AppendColourList, std::span<const std::uint8_t>(sevens)), " 7  7  7  7  7  7  7  7  7  7  7");
  const std::array<std::uint8_t, 3> mixed = {0, 15, 112};
  EXPECT_EQ(Appended(AppendColourList, std::span<const std::uint8_t>(mixed)), " 0 15 112");
}

TEST(Render, AddressIsZoneNetNodePoint) {
  EXPECT_EQ(Appended(AppendAddress, sysconfig::FidoAddress{1, 2, 3, 0}), "1:2/3.0");
  EXPECT_EQ(Appended(AppendAddress, sysconfig::FidoAddress{0, 0, 0, 0}), "0:0/0.0");
  EXPECT_EQ(Appended(AppendAddress, sysconfig::FidoAddress{65535, 65535, 65535, 65535}), "65535:65535/65535.65535");
}

TEST(BitNames, FirstSetBitOnTheLabelFurtherOnesOnContinuationLines) {
  const std::string prefix = std::string(27, ' ') + ": ";
  const std::string log = Label("Log Level");
  const std::string audio = Label("Audio");
  struct Case {
    std::span<const BitName> names;
    std::string label;
    std::uint16_t value;
    Lines want;
  };
  const Case cases[] = {
      {LogLevelNames(), log, 0, {log}},
      {LogLevelNames(), log, 0x8003, {log + "Fatal Errors", prefix + "Errors", prefix + "Debug Mode"}},
      {LogLevelNames(), log, 0x7C00, {log}},  // bits 10 to 14 have no names
      {LogLevelNames(), log, 0x0200, {log + "Session Information"}},
      {AudioNames(), audio, 64, {audio}},
      {AudioNames(), audio, 65, {audio + "Clock noise", prefix}},
      {AudioNames(), audio, 0xFE00, {audio}},  // bits 9 to 15 have no names
      {AudioNames(), audio, 0x0180, {audio + "Outbound connection", prefix + "Errors"}},
  };
  for (const Case& c : cases) {
    Text out;
    AppendBitNames(out, c.label, c.value, c.names);
    EXPECT_EQ(SplitLines(out), c.want) << "value " << c.value;
  }
}

TEST(BitNames, EveryDefinedBitInRisingOrder) {
  Text text;
  AppendBitNames(text, Label("Log Level"), 0xFFFF, LogLevelNames());
  Lines out = SplitLines(text);
  ASSERT_EQ(out.size(), 11u);
  EXPECT_EQ(out[0], "Log Level..................: Fatal Errors");
  EXPECT_EQ(out[2], "                           : Log Brief Errors");
  EXPECT_EQ(out[9], "                           : Session Information");
  EXPECT_EQ(out[10], "                           : Debug Mode");
  text.clear();
  AppendBitNames(text, Label("Audio"), 0xFFFF, AudioNames());
  out = SplitLines(text);
  const Lines want = {"Audio......................: Clock noise",
                      "                           : Incoming uncompressed mail",
                      "                           : Incoming crash mail",
                      "                           : Inbound call",
                      "                           : Incoming BBS call",
                      "                           : Mail waiting",
                      "                           : ",
                      "                           : Outbound connection",
                      "                           : Errors"};
  EXPECT_EQ(out, want);
}

}  // namespace
}  // namespace scrivane
