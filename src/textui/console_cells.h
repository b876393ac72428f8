// The kit's cells on the Win32 console: the glyph of a code page 437 byte
// as a UTF-16 character, a PC colour pair as a console attribute.
#pragma once

#include <cstdint>

#include "textui/screen.h"

namespace textui {

// What a console cell (CHAR_INFO) holds.
struct ConsoleCell {
  char16_t glyph = u' ';
  std::uint16_t attributes = 0;
  friend bool operator==(const ConsoleCell&, const ConsoleCell&) = default;
};

// The console attribute of a PC colour pair. `noColour` (NO_COLOR is
// set): light grey on black, with the terminal's monochrome rules for the
// highlight (black on light grey, as reverse video) and bright colours
// (white).
std::uint16_t ConsoleAttributeOf(std::uint8_t attr, bool noColour);

// Character 0 shows as a blank, as in the terminal.
ConsoleCell ConsoleCellOf(const Cell& cell, bool noColour);

}  // namespace textui
