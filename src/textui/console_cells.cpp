#include "textui/console_cells.h"

#include "common/platform/cp437.h"
#include "textui/terminal_colours.h"

namespace textui {

std::uint16_t ConsoleAttributeOf(std::uint8_t attr, bool noColour) {
  // The console keeps colours as the PC does: blue 1, green 2, red 4 and
  // bright 8 in the low nibble, the background above.
  if (!noColour) return Attr(Foreground(attr), Background(attr));
  const TerminalAttr mono = TerminalAttrOf(attr, ColourMode::kMono);
  if (mono.reverse) return Attr(0, 7);
  return mono.bold ? Attr(15, 0) : Attr(7, 0);
}

ConsoleCell ConsoleCellOf(const Cell& cell, bool noColour) {
  // Every glyph of code page 437 lies in the Basic Multilingual Plane:
  // one UTF-16 unit each.
  const char16_t glyph = cell.ch == 0 ? u' ' : static_cast<char16_t>(platform::Cp437Char(cell.ch));
  return {glyph, ConsoleAttributeOf(cell.attr, noColour)};
}

}  // namespace textui
