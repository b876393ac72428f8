#include "textui/terminal_colours.h"

#include "textui/screen.h"

namespace textui {
namespace {

// PC colour 0..7 to the terminal's colour of the same look.
constexpr int kTerminalOf[8] = {0, 4, 2, 6, 1, 5, 3, 7};

}  // namespace

ColourMode ChooseColourMode(bool hasColours, int colours, int pairs, bool noColour) {
  if (!hasColours || noColour) return ColourMode::kMono;
  if (colours >= 16 && pairs >= 129) return ColourMode::kSixteen;
  if (colours >= 8 && pairs >= 64) return ColourMode::kEight;
  return ColourMode::kMono;
}

int TerminalColourOf(int pcColour) { return kTerminalOf[pcColour & 7] + (pcColour & 8); }

TerminalAttr TerminalAttrOf(std::uint8_t attr, ColourMode mode) {
  int fg = Foreground(attr);
  int bg = Background(attr);
  switch (mode) {
    case ColourMode::kSixteen:
      return {static_cast<short>(1 + bg * 16 + fg), false, false};
    case ColourMode::kEight:
      // 64 combinations but only 63 pairs to define: pair 0 keeps the
      // terminal's own colours and goes to light grey on light grey, which
      // shows nothing and is never drawn.
      return {static_cast<short>(((bg ^ 7) << 3) | ((fg & 7) ^ 7)), fg >= 8, false};
    case ColourMode::kMono:
      break;
  }
  // Yellow is the screen's highlight: the current menu, the selected item
  // and the status bar. Without colours it is told apart by reverse video,
  // as are the bars on a light background.
  // Dark grey (the shadows) is no bright colour.
  constexpr int kHighlight = 14, kDarkGrey = 8;
  const bool reverse = bg != 0 || fg == kHighlight;
  return {0, fg > kDarkGrey && !reverse, reverse};
}

PairColours ColoursOfPair(short pair, ColourMode mode) {
  if (mode == ColourMode::kSixteen) {
    int fg = (pair - 1) % 16;
    int bg = (pair - 1) / 16;
    return {static_cast<short>(TerminalColourOf(fg)), static_cast<short>(TerminalColourOf(bg))};
  }
  int fg = (pair & 7) ^ 7;
  int bg = (pair >> 3) ^ 7;
  return {static_cast<short>(TerminalColourOf(fg)), static_cast<short>(TerminalColourOf(bg))};
}

int PairCount(ColourMode mode) {
  switch (mode) {
    case ColourMode::kSixteen: return 128;
    case ColourMode::kEight: return 63;
    case ColourMode::kMono: break;
  }
  return 0;
}

}  // namespace textui
