#include "textui/kit.h"

#include <gtest/gtest.h>

#include "textui/test_backend.h"

namespace textui {
namespace {

struct KitTest : ::testing::Test {
  // Declared before kit, which points at it after SetUp, so it is destroyed after kit.
  TestBackend backend;
  Kit kit;
  void SetUp() override { kit.backend = &backend; }
  const Cell& At(int col, int row) { return CellAt(kit.screen, col, row); }
};

TEST_F(KitTest, WriteAtPutsCharactersAndColourFromTheColumn) {
  WriteAt(kit, 5, 25, "Ab", Attr(14, 0));
  EXPECT_EQ(At(5, 25), (Cell{'A', Attr(14, 0)}));
  EXPECT_EQ(At(6, 25), (Cell{'b', Attr(14, 0)}));
  EXPECT_EQ(At(4, 25), Cell{});
  EXPECT_EQ(At(7, 25), Cell{});
}

TEST_F(KitTest, WritesStayOnTheScreen) {
  // Characters land on columns 78, 79 and 80; the remaining two are dropped.
  WriteAt(kit, 78, 1, "12345", Attr(2, 0));
  EXPECT_EQ(RowText(kit.screen, 1, 78, 3), "123");
  EXPECT_EQ(RowText(kit.screen, 2, 1, 2), "  ");  // nothing wrapped to row 2
  // Starting at column -1 puts x on -1 and y on 0, both off the screen, so z is the first to show,
  // on column 1.
  WriteAt(kit, -1, 3, "xyz", Attr(2, 0));
  EXPECT_EQ(RowText(kit.screen, 3, 1, 2), "z ");
  Screen before = kit.screen;
  WriteAt(kit, 1, 0, "off", Attr(2, 0));
  WriteAt(kit, 1, 26, "off", Attr(2, 0));
  EXPECT_EQ(kit.screen, before);
  // The box reaches to column 82 and row 27, yet just the four cells in columns 79 to 80 of rows
  // 24 to 25 are drawn.
  FillBox(kit, 79, 24, 82, 27, '#', Attr(4, 0));
  EXPECT_EQ(RowText(kit.screen, 24, 78, 3), " ##");
  EXPECT_EQ(RowText(kit.screen, 25, 78, 3), " ##");
}

TEST_F(KitTest, CentredTextStartsAtFortyLessHalfItsLength) {
  struct Case {
    std::string text;
    int column;
  };
  // The first text has 42 characters: 40 - 21 = 19. For "abc" the half rounds down to 1, giving
  // 39, the same as for "ab". Eighty characters give column 0, so the first one is lost.
  for (const Case& c : {Case{" InterMail Message Folder Converter v .90 ", 19}, Case{"abc", 39}, Case{"ab", 39},
                        Case{"", 40}, Case{std::string(80, 'x'), 0}}) {
    Kit k;
    WriteCentred(k, 12, c.text, Attr(0, 7));
    int first = 0;
    // Looks for the colour instead of a character, because a text may itself begin with a blank.
    // For the empty text no cell matches and first stays 0.
    for (int col = 1; col <= kColumns; ++col)
      if (CellAt(k.screen, col, 12).attr == Attr(0, 7)) {
        first = col;
        break;
      }
    if (c.text.empty()) {
      EXPECT_EQ(first, 0);
    } else if (c.column < 1) {
      EXPECT_EQ(first, 1) << c.text;  // cut at the left edge
    } else {
      EXPECT_EQ(first, c.column) << c.text;
      EXPECT_EQ(RowText(k.screen, 12, c.column, static_cast<int>(c.text.size())), c.text);
    }
  }
}

TEST_F(KitTest, ClearRowFillsEightyBlanksInTheColourPair) {
  WriteAt(kit, 1, 25, std::string(80, 'x'), Attr(14, 0));
  ClearRow(kit, 25, Attr(0, 0));
  for (int col = 1; col <= kColumns; ++col) EXPECT_EQ(At(col, 25), (Cell{' ', Attr(0, 0)}));
  EXPECT_EQ(At(1, 24), Cell{});
}

TEST_F(KitTest, FrameStylesDrawTheirGlyphsOnTheEdgeOnly) {
  struct Case {
    Frame frame;
    std::uint8_t tl, tr, bl, br, h, v;
  };
  for (const Case& c : {Case{Frame::kSingle, 0xDA, 0xBF, 0xC0, 0xD9, 0xC4, 0xB3},
                        Case{Frame::kDoubleHorizontal, 0xD5, 0xB8, 0xD4, 0xBE, 0xCD, 0xB3},
                        Case{Frame::kDoubleHorizontalShadow, 0xD5, 0xB8, 0xD4, 0xBE, 0xCD, 0xB3}}) {
    Kit k;
    // A patterned background shows both what the frame leaves alone and that the shadow changes a
    // cell's colour but keeps its character.
    FillBox(k, 1, 1, 80, 25, 178, Attr(7, 0));
    FrameBox(k, 10, 5, 20, 9, c.frame, Attr(1, 0));
    auto at = [&](int col, int row) { return CellAt(k.screen, col, row); };
    EXPECT_EQ(at(10, 5), (Cell{c.tl, Attr(1, 0)}));
    EXPECT_EQ(at(20, 5), (Cell{c.tr, Attr(1, 0)}));
    EXPECT_EQ(at(10, 9), (Cell{c.bl, Attr(1, 0)}));
    EXPECT_EQ(at(20, 9), (Cell{c.br, Attr(1, 0)}));
    EXPECT_EQ(at(15, 5).ch, c.h);
    EXPECT_EQ(at(15, 9).ch, c.h);
    EXPECT_EQ(at(10, 7).ch, c.v);
    EXPECT_EQ(at(20, 7).ch, c.v);
    EXPECT_EQ(at(15, 7), (Cell{178, Attr(7, 0)}));  // inside untouched
    // For the box from (10,5) to (20,9) the shadow runs down column 21 and along row 10, starting
    // one cell in from the corner: (21,6) and (11,10) are dark, (21,5) and (10,10) are not.
    bool shadow = c.frame == Frame::kDoubleHorizontalShadow;
    Cell dark{178, Attr(8, 0)};
    Cell plain{178, Attr(7, 0)};
    EXPECT_EQ(at(21, 5), plain);  // beside the top edge: no shadow
    EXPECT_EQ(at(21, 6), shadow ? dark : plain);
    EXPECT_EQ(at(21, 10), shadow ? dark : plain);
    EXPECT_EQ(at(11, 10), shadow ? dark : plain);
    EXPECT_EQ(at(10, 10), plain);  // under the left edge: no shadow
  }
}

TEST_F(KitTest, ScreenSlotsSaveRestoreAndRelease) {
  WriteAt(kit, 1, 1, "before", Attr(3, 0));
  Screen before = kit.screen;
  SaveScreen(kit, 1);
  WriteAt(kit, 1, 1, "after!", Attr(12, 0));
  RestoreScreen(kit, 1);
  EXPECT_EQ(kit.screen, before);
  ReleaseScreen(kit, 1);
  WriteAt(kit, 1, 1, "again", Attr(12, 0));
  Screen changed = kit.screen;
  RestoreScreen(kit, 1);  // released: nothing to give back
  EXPECT_EQ(kit.screen, changed);
  // Slots count from 1 to kSlotCount; numbers outside that range must be ignored by the three
  // calls.
  for (int slot : {0, -1, kSlotCount + 1}) {
    SaveScreen(kit, slot);
    RestoreScreen(kit, slot);
    ReleaseScreen(kit, slot);
  }
  EXPECT_EQ(kit.screen, changed);
}

// The guard gives the screen back and frees its slot whether its scope
// ends normally or is left by a stop unwinding through it.
TEST_F(KitTest, SavedScreenGivesTheScreenBackAndFreesItsSlot) {
  WriteAt(kit, 1, 1, "before", Attr(3, 0));
  const Screen before = kit.screen;
  for (bool thrown : {false, true}) {
    try {
      const SavedScreen saved(kit, 2);
      EXPECT_EQ(kit.slots[1], before);
      WriteAt(kit, 1, 1, "inside", Attr(12, 0));
      if (thrown) throw 1;
    } catch (int) {
    }
    EXPECT_EQ(kit.screen, before) << thrown;
    EXPECT_FALSE(kit.slots[1].has_value()) << thrown;
  }
}

TEST_F(KitTest, WaitOrKeyTakesNOver100LessOneSteps) {
  struct Case {
    unsigned ms;
    int steps;
  };
  // Whole hundreds less one: 250 gives 2 - 1 = 1 and 199 gives 1 - 1 = 0. Zero must stay 0, since
  // subtracting from an unsigned 0 would wrap to a huge count.
  for (const Case& c : {Case{5000, 49}, Case{10000, 99}, Case{15000, 149}, Case{250, 1}, Case{199, 0}, Case{100, 0},
                        Case{0, 0}}) {
    TestBackend b;
    Kit k;
    k.backend = &b;
    WaitOrKey(k, c.ms);
    EXPECT_EQ(b.timedOut, c.steps) << c.ms;
    EXPECT_EQ(WaitSteps(c.ms), c.steps);
    for (int t : b.timeouts) EXPECT_EQ(t, 100);
  }
}

TEST_F(KitTest, AKeyEndsTheWaitAtOnceAndIsDropped) {
  // Three idle steps time out, then x ends the wait and is thrown away, so the next read gets y.
  PushIdle(backend, 3);
  PushKeys(backend, {'x', 'y'});
  WaitOrKey(kit, 5000);
  EXPECT_EQ(backend.timedOut, 3);
  EXPECT_EQ(ReadKey(kit), 'y');
}

TEST_F(KitTest, ReadingAKeyShowsTheScreenFirst) {
  WriteAt(kit, 1, 1, "shown", Attr(3, 0));
  PushKeys(backend, {kF1});
  EXPECT_EQ(ReadKey(kit), kF1);
  EXPECT_EQ(backend.shown, kit.screen);
  ASSERT_EQ(backend.reads.size(), 1u);
  // The screen recorded at the moment of the read proves the order: shown first, then waited on.
  EXPECT_EQ(backend.reads[0].shown, kit.screen);
}

TEST_F(KitTest, AWaitForAKeyPassesOverIdleTimeAndEndsWithTheScript) {
  PushIdle(backend, 5);
  PushKeys(backend, {'a'});
  EXPECT_EQ(ReadKey(kit), 'a');
  EXPECT_EQ(backend.timedOut, 0);
  EXPECT_FALSE(ReadKeyWithin(kit, 100).has_value());
  // With the script used up, a wait without a limit would hang the test, so the backend throws
  // instead.
  EXPECT_THROW(ReadKey(kit), ScriptEnded);
}

}  // namespace
}  // namespace textui
