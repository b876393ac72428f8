/*
 * Builds plain strings from cells and sizes; draws nothing.
 */
#include "textui/screen.h"

namespace textui {

// Columns left of 1 still use up `count`: col -1 with count 5 gives columns 1 to 3.
std::string RowText(const Screen& s, int row, int col, int count) {
  std::string text;
  if (row < 1 || row > kRows) return text;
  for (int c = col < 1 ? 1 : col; c <= kColumns && c < col + count; ++c) text += static_cast<char>(CellAt(s, c, row).ch);
  return text;
}

// Kept to ASCII, since DrawTooSmall centres and cuts it by byte length.
std::string TooSmallMessage(int columns, int rows) {
  return "Please make the window at least 80 x 25 (it is " + std::to_string(columns) + " x " +
         std::to_string(rows) + ")";
}

}  // namespace textui
