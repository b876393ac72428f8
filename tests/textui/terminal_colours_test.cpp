/*
 * Tests how PC text attributes, a foreground of 0 to 15 on a background of 0 to 7, become what a
 * terminal can show. ChooseColourMode first picks a mode from the terminal's abilities, and
 * TerminalAttrOf then turns an attribute into a pair number with bold and reverse flags for that
 * mode. ColoursOfPair goes the other way, from pair number to colours, so the two must agree.
 */
#include "textui/terminal_colours.h"

#include <gtest/gtest.h>

#include <set>

#include "textui/screen.h"

namespace textui {
namespace {

TEST(TerminalColours, ModeFollowsWhatTheTerminalHas) {
  EXPECT_EQ(ChooseColourMode(true, 256, 65536), ColourMode::kSixteen);
  EXPECT_EQ(ChooseColourMode(true, 16, 256), ColourMode::kSixteen);
  // Sixteen foregrounds on eight backgrounds make 128 combinations, too many for 64 pairs, so the
  // mode drops to eight colours. Those need 8 x 8 = 64.
  EXPECT_EQ(ChooseColourMode(true, 16, 64), ColourMode::kEight);
  EXPECT_EQ(ChooseColourMode(true, 8, 64), ColourMode::kEight);
  EXPECT_EQ(ChooseColourMode(true, 8, 32), ColourMode::kMono);
  EXPECT_EQ(ChooseColourMode(false, 256, 65536), ColourMode::kMono);
}

TEST(TerminalColours, PcColoursTakeTheTerminalsNumbers) {
  struct Case {
    int pc, terminal;
  };
  // The PC keeps blue in bit 0 and red in bit 2, the terminal the reverse, and the bright bit 3
  // stays: 14 is 1110 and becomes 1011, or 11.
  for (const Case& c : {Case{0, 0}, Case{1, 4}, Case{2, 2}, Case{3, 6}, Case{4, 1}, Case{6, 3}, Case{7, 7},
                        Case{8, 8}, Case{12, 9}, Case{14, 11}, Case{15, 15}})
    EXPECT_EQ(TerminalColourOf(c.pc), c.terminal) << c.pc;
}

TEST(TerminalColours, EveryColourPairHasAPairOfItsOwn) {
  for (ColourMode mode : {ColourMode::kSixteen, ColourMode::kEight}) {
    // Bold is part of the key, since in eight colour mode colours 4 and 12 share a pair and differ
    // by bold alone.
    std::set<std::pair<short, bool>> used;
    for (int bg = 0; bg < 8; ++bg)
      for (int fg = 0; fg < 16; ++fg) {
        TerminalAttr ta = TerminalAttrOf(Attr(fg, bg), mode);
        used.insert({ta.pair, ta.bold});
        EXPECT_GE(ta.pair, 0);
        EXPECT_LE(ta.pair, PairCount(mode));
        PairColours pc = ColoursOfPair(ta.pair, mode);
        // Pair 0 is the terminal's own default, so its colours are not compared.
        if (ta.pair != 0) {
          EXPECT_EQ(pc.foreground, TerminalColourOf(mode == ColourMode::kSixteen ? fg : fg & 7));
          EXPECT_EQ(pc.background, TerminalColourOf(bg));
        }
        EXPECT_EQ(ta.bold, mode == ColourMode::kEight && fg >= 8);
      }
    // 8 backgrounds x 16 foregrounds: a smaller set would mean that two attributes look the same.
    EXPECT_EQ(used.size(), 128u);
  }
  // In eight colour mode the terminal's default pair goes to a pair that
  // shows nothing; the colours drawn all have pairs of their own.
  EXPECT_EQ(TerminalAttrOf(Attr(7, 7), ColourMode::kEight).pair, 0);
  for (std::uint8_t used : {Attr(7, 0), Attr(0, 0), Attr(8, 0), Attr(0, 7), Attr(15, 0)})
    EXPECT_NE(TerminalAttrOf(used, ColourMode::kEight).pair, 0);
  EXPECT_TRUE(TerminalAttrOf(Attr(8, 0), ColourMode::kEight).bold);
}

TEST(TerminalColours, WithoutColoursBrightIsBoldAndLightBackgroundsReverse) {
  TerminalAttr title = TerminalAttrOf(Attr(0, 7), ColourMode::kMono);
  EXPECT_TRUE(title.reverse);
  EXPECT_FALSE(title.bold);
  TerminalAttr yellow = TerminalAttrOf(Attr(14, 0), ColourMode::kMono);
  EXPECT_TRUE(yellow.bold);
  EXPECT_FALSE(yellow.reverse);
}

}  // namespace
}  // namespace textui
