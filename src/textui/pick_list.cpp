/*
 * Shows a framed list, moves a highlight through it by key and reports the chosen item's number.
 * OpenPickList copies the screen before drawing, RunPickList redraws only the rows whose highlight
 * changes, and ClosePickList puts the covered cells back from the copy. The box is measured from
 * the items each time, so the items and the position must stay unchanged from open to close. Item
 * numbers start at 1.
 */
#include "textui/pick_list.h"

#include <algorithm>

namespace textui {
namespace {

int InnerWidth(const PickList& list) {
  std::size_t widest = 0;
  for (const auto& item : list.items) widest = std::max(widest, item.size());
  return static_cast<int>(widest) + 2;  // a blank either side
}

int ItemCount(const PickList& list) { return static_cast<int>(list.items.size()); }

void DrawItem(Kit& kit, const PickList& list, int index, bool lit) {
  const std::string& text = list.items[static_cast<std::size_t>(index - 1)];
  int row = list.row + index;
  int width = InnerWidth(list);
  std::string line = " " + text;
  // Padded to the full inner width, so the highlight runs as a bar from frame to frame.
  line.resize(static_cast<std::size_t>(width), ' ');
  WriteAt(kit, list.column + 1, row, line, lit ? list.highlightAttr : list.itemAttr);
  std::size_t hot = HotLetterIndex(text);
  // A lit item stays in one colour. Otherwise the hot letter is written over the text, 2 columns
  // in for the frame and the blank.
  if (!lit && hot != std::string::npos)
    WriteAt(kit, list.column + 2 + static_cast<int>(hot), row, text.substr(hot, 1), list.hotAttr);
}

int ItemOfHotKey(const PickList& list, int key) {
  int wanted = UpperKey(key);
  for (int i = 1; i <= ItemCount(list); ++i) {
    const std::string& text = list.items[static_cast<std::size_t>(i - 1)];
    std::size_t hot = HotLetterIndex(text);
    // Only the key is upper-cased, as hot letters are capitals already. When two items share a
    // letter, the first one wins.
    if (hot != std::string::npos && static_cast<unsigned char>(text[hot]) == wanted) return i;
  }
  return 0;
}

}  // namespace

std::size_t HotLetterIndex(std::string_view text) {
  for (std::size_t i = 0; i < text.size(); ++i)
    if (text[i] >= 'A' && text[i] <= 'Z') return i;
  return std::string::npos;
}

OpenList OpenPickList(Kit& kit, const PickList& list, int highlighted) {
  // The inner max keeps the upper bound at 1 for an empty list, since clamp needs its bounds in
  // order.
  OpenList open{kit.screen, std::clamp(highlighted, 1, std::max(1, ItemCount(list)))};
  DrawPickList(kit, list, open);
  return open;
}

void DrawPickList(Kit& kit, const PickList& list, const OpenList& open) {
  // With column 10 and a widest item of 8, the inner width is 10 and the right edge is column 21.
  int right = list.column + InnerWidth(list) + 1;
  int bottom = list.row + ItemCount(list) + 1;
  FrameBox(kit, list.column, list.row, right, bottom, list.frame, list.frameAttr);
  for (int i = 1; i <= ItemCount(list); ++i) DrawItem(kit, list, i, i == open.highlighted);
}

int RunPickList(Kit& kit, const PickList& list, OpenList& open, const PickHook& hook) {
  int count = ItemCount(list);
  for (;;) {
    int key = ReadKey(kit);
    // The hook comes before every test, so it can swallow even Esc or turn one key into another.
    if (hook) key = hook(key, open.highlighted);
    if (key == 0) continue;
    if (key == kEsc) return 0;
    // An empty list can only be left by Esc; the moves below would draw items that do not exist.
    if (count == 0) continue;
    int moveTo = open.highlighted;
    switch (key) {
      case kEnter: return open.highlighted;
      // Up and Down wrap round: with five items, Up from 1 goes to 5.
      case kUp: moveTo = open.highlighted == 1 ? count : open.highlighted - 1; break;
      case kDown: moveTo = open.highlighted == count ? 1 : open.highlighted + 1; break;
      case kHome: case kPgUp: moveTo = 1; break;
      case kEnd: case kPgDn: moveTo = count; break;
      default:
        if (int item = ItemOfHotKey(list, key); item != 0) {
          // The highlight moves before the return because the list stays drawn with the choice
          // lit.
          DrawItem(kit, list, open.highlighted, false);
          open.highlighted = item;
          DrawItem(kit, list, item, true);
          return item;
        }
        continue;
    }
    // Unlit first, then lit, so an item that moves to itself ends up lit.
    DrawItem(kit, list, open.highlighted, false);
    open.highlighted = moveTo;
    DrawItem(kit, list, moveTo, true);
  }
}

void ClosePickList(Kit& kit, const PickList& list, const OpenList& open) {
  // The frame, the items and the shadow one column right and one row down.
  int right = list.column + InnerWidth(list) + 2;
  // One more than the frame's edge in DrawPickList, to take in the shadow. Changes made outside
  // this area while the list was open are kept.
  int bottom = list.row + ItemCount(list) + 2;
  for (int r = list.row; r <= bottom; ++r)
    for (int c = list.column; c <= right; ++c)
      if (OnScreen(c, r)) CellAt(kit.screen, c, r) = CellAt(open.under, c, r);
}

}  // namespace textui
