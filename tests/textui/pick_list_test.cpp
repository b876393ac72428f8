/*
 * Tests a pop-up list from opening to closing, with keys fed from the scripted backend.
 * OpenPickList draws the frame, items and shadow into kit.screen and returns an OpenList that
 * carries the highlight. RunPickList then takes keys, moves that highlight, and returns the chosen
 * item counted from 1, or 0 when Esc ends it. The list stays on the screen until ClosePickList
 * puts back what was under it, so tests can look at the cells after a run.
 */
#include "textui/pick_list.h"

#include <gtest/gtest.h>

#include "textui/test_backend.h"

namespace textui {
namespace {

struct PickListTest : ::testing::Test {
  TestBackend backend;
  Kit kit;
  PickList list;
  void SetUp() override {
    kit.backend = &backend;
    // The pattern starts at row 3, below the top edge of the list at row 2, and lets the shadow
    // cells be told from untouched ones.
    FillBox(kit, 1, 3, 80, 23, 178, Attr(7, 0));
    list.items = {"Remote Access", "SuperBBS", "QuickBBS"};
    list.column = 2;
    list.row = 2;
  }
  const Cell& At(int col, int row) { return CellAt(kit.screen, col, row); }
  // Runs the list once over the keys; returns the choice.
  int Run(std::initializer_list<int> keys, int start = 1, const PickHook& hook = {}) {
    // The keys must include one that ends the list, or the read after the last key finds the
    // script empty.
    PushKeys(backend, keys);
    OpenList open = OpenPickList(kit, list, start);
    int chosen = RunPickList(kit, list, open, hook);
    lastHighlighted = open.highlighted;
    return chosen;
  }
  int lastHighlighted = 0;
};

TEST_F(PickListTest, HotLetterIsTheFirstCapital) {
  EXPECT_EQ(HotLetterIndex("Remote Access"), 0u);
  EXPECT_EQ(HotLetterIndex("Program help"), 0u);
  // Index 4 counts from 0: two blanks and a small x with its blank come before the Y.
  EXPECT_EQ(HotLetterIndex("  x Yes"), 4u);
  EXPECT_EQ(HotLetterIndex("none"), std::string::npos);
}

TEST_F(PickListTest, DrawsFramedItemsWithHighlightHotLettersAndShadow) {
  OpenList open = OpenPickList(kit, list, 1);
  (void)open;
  // Inner width is the longest item and a blank either side: 15 columns.
  EXPECT_EQ(At(2, 2), (Cell{0xD5, Attr(1, 0)}));
  // The left edge is on column 2 and the 15 inner columns are 3 to 17, which puts the right edge
  // on 18 and the shadow on 19. Three items fill rows 3 to 5, so the bottom edge is row 6.
  EXPECT_EQ(At(18, 2), (Cell{0xB8, Attr(1, 0)}));
  EXPECT_EQ(At(2, 6), (Cell{0xD4, Attr(1, 0)}));
  EXPECT_EQ(At(18, 6), (Cell{0xBE, Attr(1, 0)}));
  EXPECT_EQ(RowText(kit.screen, 3, 3, 15), " Remote Access ");
  EXPECT_EQ(RowText(kit.screen, 4, 3, 15), " SuperBBS      ");
  EXPECT_EQ(RowText(kit.screen, 5, 3, 15), " QuickBBS      ");
  for (int col = 3; col <= 17; ++col) EXPECT_EQ(At(col, 3).attr, Attr(14, 0)) << col;  // lit item
  EXPECT_EQ(At(4, 4).attr, Attr(14, 0));  // hot letter S
  EXPECT_EQ(At(5, 4).attr, Attr(3, 0));
  EXPECT_EQ(At(4, 5).attr, Attr(14, 0));  // hot letter Q
  EXPECT_EQ(At(3, 5).attr, Attr(3, 0));
  EXPECT_EQ(At(19, 3), (Cell{178, Attr(8, 0)}));  // shadow right
  EXPECT_EQ(At(19, 7), (Cell{178, Attr(8, 0)}));
  EXPECT_EQ(At(3, 7), (Cell{178, Attr(8, 0)}));   // shadow below
  EXPECT_EQ(At(2, 7), (Cell{178, Attr(7, 0)}));
}

TEST_F(PickListTest, KeysMoveChooseAndClose) {
  struct Case {
    std::vector<int> keys;
    int start;
    int chosen;
    int highlighted;
  };
  // A hot letter chooses at once, without Enter. Esc returns 0 but leaves the highlight where it
  // was, hence 0 and 2 in the last case.
  const Case cases[] = {
      {{kEnter}, 1, 1, 1},
      {{kDown, kEnter}, 1, 2, 2},
      {{kDown, kDown, kDown, kEnter}, 1, 1, 1},  // wraps to the top
      {{kUp, kEnter}, 1, 3, 3},                  // wraps to the bottom
      {{kEnd, kHome, kEnter}, 2, 1, 1},
      {{'q'}, 1, 3, 3},                          // hot letters, either case
      {{'S'}, 1, 2, 2},
      {{'x', kLeft, kRight, kF1, 'r'}, 2, 1, 1}, // other keys do nothing
      {{kDown, kEsc}, 1, 0, 2},
  };
  for (const Case& c : cases) {
    TestBackend b;
    Kit k;
    k.backend = &b;
    for (int key : c.keys) PushKeys(b, {key});
    OpenList open = OpenPickList(k, list, c.start);
    EXPECT_EQ(RunPickList(k, list, open, {}), c.chosen);
    EXPECT_EQ(open.highlighted, c.highlighted);
    // An empty script shows that the list did not end before its last key.
    EXPECT_TRUE(b.script.empty());
  }
}

TEST_F(PickListTest, ChoosingByHotLetterLightsTheItem) {
  EXPECT_EQ(Run({'s'}), 2);
  // Column 3 is the blank before the item, so its colour comes from the highlight and not from the
  // hot letter.
  EXPECT_EQ(At(3, 4).attr, Attr(14, 0));
  EXPECT_EQ(At(5, 3).attr, Attr(3, 0));  // Remote Access no longer lit
}

TEST_F(PickListTest, TheHookSeesEveryKeyFirst) {
  std::vector<std::pair<int, int>> seen;
  // The highlight starts at 1, kDown moves it to 2, and z, turned into kDown, moves it to 3, where
  // Enter chooses. The hook records the key as typed, before any change.
  PickHook hook = [&](int key, int highlighted) {
    seen.emplace_back(key, highlighted);
    if (key == kF1) return 0;          // dealt with: the list stays open
    // The return statements of the lambda must agree on one type, so kDown is given as an int.
    if (key == 'z') return int{kDown};  // a hook may change a key
    return key;
  };
  EXPECT_EQ(Run({kF1, kDown, 'z', kF1, kEnter}, 1, hook), 3);
  std::vector<std::pair<int, int>> want = {{kF1, 1}, {kDown, 1}, {'z', 2}, {kF1, 3}, {kEnter, 3}};
  EXPECT_EQ(seen, want);
}

TEST_F(PickListTest, ClosingGivesBackTheScreenUnderTheList) {
  Screen before = kit.screen;
  PushKeys(backend, {kDown, kEsc});
  OpenList open = OpenPickList(kit, list, 1);
  EXPECT_NE(kit.screen, before);
  EXPECT_EQ(RunPickList(kit, list, open, {}), 0);
  ClosePickList(kit, list, open);
  // Comparing whole screens covers the shadow cells too, which lie outside the frame.
  EXPECT_EQ(kit.screen, before);
}

}  // namespace
}  // namespace textui
