// The pull-down pick list: items in a framed box, a highlighted item that
// the arrow keys move, hot letters that choose at once, Enter and Esc, and
// a hook that sees every key first.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "textui/kit.h"

namespace textui {

struct PickList {
  std::vector<std::string> items;  // code page 437
  int column = 1;                  // left edge of the frame
  int row = 1;                     // top edge of the frame
  Frame frame = Frame::kDoubleHorizontalShadow;
  std::uint8_t itemAttr = Attr(3, 0);
  std::uint8_t highlightAttr = Attr(14, 0);
  std::uint8_t hotAttr = Attr(14, 0);
  std::uint8_t frameAttr = Attr(1, 0);
};

// Sees every key read in the list, with the highlighted item (from 1);
// returns the key for the list to act on, or 0 when it has dealt with it.
using PickHook = std::function<int(int key, int highlighted)>;

// A list on the screen: the cells it covers are kept so that closing it
// gives them back.
struct OpenList {
  Screen under;
  int highlighted = 1;
};

// The index of an item's hot letter: its first capital letter A to Z, or
// npos when it has none.
std::size_t HotLetterIndex(std::string_view text);

// Keeps the screen under the list, then draws it with `highlighted` lit.
OpenList OpenPickList(Kit& kit, const PickList& list, int highlighted);
// Draws the list again over whatever the screen shows now.
void DrawPickList(Kit& kit, const PickList& list, const OpenList& open);
// Reads keys until an item is chosen (returns its number from 1, the list
// still drawn) or Esc is pressed (returns 0).
int RunPickList(Kit& kit, const PickList& list, OpenList& open, const PickHook& hook);
// Gives back the screen the list covered.
void ClosePickList(Kit& kit, const PickList& list, const OpenList& open);

}  // namespace textui
