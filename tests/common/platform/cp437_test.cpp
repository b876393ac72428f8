/*
 * Checks the conversion between code page 437 bytes and UTF-8 in both directions, including the
 * codes below 0x20, which show as glyphs, and input with no counterpart. The tests share no state.
 */
#include "common/platform/cp437.h"

#include <gtest/gtest.h>

namespace {

TEST(Cp437, GlyphsOfControlAndGraphicCodes) {
  struct Case {
    std::uint8_t code;
    const char* utf8;
  } cases[] = {{0x1A, "→"}, {0x18, "↑"}, {0xF9, "∙"}, {0xFE, "■"}, {0xB2, "▓"}, {0x01, "☺"},
               {0x7F, "⌂"}, {0x84, "ä"}, {0xC9, "╔"}, {0xCD, "═"}, {0xFF, "\u00A0"}, {'A', "A"}};
  for (const Case& c : cases) EXPECT_EQ(platform::Cp437Glyph(c.code), c.utf8) << int(c.code);
}

TEST(Cp437, EveryCodeIsShownAsAGlyphNeverAsAControl) {
  for (int code = 0; code < 256; ++code) {
    std::string out = platform::Cp437ToUtf8(std::string(1, static_cast<char>(code)));
    ASSERT_FALSE(out.empty());
    // Nothing below 0x20 and no DEL reaches the terminal: no escape sequence is possible.
    for (char c : out) {
      // Bytes of a multi-byte glyph are above 0x7F and would be negative where char is signed,
      // failing the comparison.
      auto b = static_cast<unsigned char>(c);
      EXPECT_TRUE(b >= 0x20 && b != 0x7F) << "code " << code;
    }
  }
}

TEST(Cp437, RoundTripOfEveryCode) {
  for (int code = 1; code < 256; ++code) {
    std::string one(1, static_cast<char>(code));
    EXPECT_EQ(platform::Utf8ToCp437(platform::Cp437ToUtf8(one)), one) << code;
  }
}

TEST(Cp437, Utf8WithoutACp437FormBecomesQuestionMark) {
  EXPECT_EQ(platform::Utf8ToCp437("Grüße aus Köln"), "Gr\x81\xE1" "e aus K\x94ln");
  // The mark stands for a character, not a byte: these two take six bytes and give two marks.
  EXPECT_EQ(platform::Utf8ToCp437("日本"), "??");
  EXPECT_EQ(platform::Utf8ToCp437("a\xFF" "b"), "a?b");        // not UTF-8 at all
  EXPECT_EQ(platform::Utf8ToCp437("\xE2\x86"), "??");           // cut short
  EXPECT_EQ(platform::Utf8ToCp437("tab\there"), "tab\there");  // ASCII controls stay
}

}  // namespace
