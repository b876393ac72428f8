// How the 16 PC foreground and 8 background colours reach a terminal:
// colour pairs where it has them, bright colours by its bright palette or
// else by bold.
#pragma once

#include <cstdint>

namespace textui {

enum class ColourMode {
  kSixteen,  // 16 colours and at least 129 pairs: bright by the palette
  kEight,    // 8 colours and at least 64 pairs: bright by bold
  kMono,     // no colours: reverse for the highlight and a light background,
             // bold for other bright colours
};

// `noColour`: the user asked for none (NO_COLOR is set).
ColourMode ChooseColourMode(bool hasColours, int colours, int pairs, bool noColour = false);

// The terminal's colour number (ANSI order: 1 red, 4 blue) of a PC colour;
// 8 to 15 stay bright.
int TerminalColourOf(int pcColour);

struct TerminalAttr {
  short pair = 0;
  bool bold = false;
  bool reverse = false;
};

// The pair and attributes that show a PC colour pair in a mode. In eight
// colour mode pair 0, the terminal's default, stands for light grey on
// light grey.
TerminalAttr TerminalAttrOf(std::uint8_t attr, ColourMode mode);

// The foreground and background colour numbers of a pair in a mode (pairs
// from 1; eight colour mode uses 1 to 63, sixteen 1 to 128).
struct PairColours {
  short foreground;
  short background;
};
PairColours ColoursOfPair(short pair, ColourMode mode);
int PairCount(ColourMode mode);

}  // namespace textui
