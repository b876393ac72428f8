/*
 * Draws text, boxes and colours into a screen of cells held in memory, and passes that screen to a
 * backend to be shown. Drawing alone changes nothing the user sees: the cells go out at the next
 * Present, which the key and wait functions call before they wait. Columns and rows count from 1,
 * and cells off the screen are skipped. A backend must be set before a key is read, while Present
 * does without one.
 */
#include "textui/kit.h"

namespace textui {
namespace {

struct FrameGlyphs {
  std::uint8_t topLeft, topRight, bottomLeft, bottomRight, horizontal, vertical;
};

constexpr FrameGlyphs kSingleGlyphs = {0xDA, 0xBF, 0xC0, 0xD9, 0xC4, 0xB3};
constexpr FrameGlyphs kDoubleHorizontalGlyphs = {0xD5, 0xB8, 0xD4, 0xBE, 0xCD, 0xB3};

// Shadows are dark grey on black.
constexpr std::uint8_t kShadowAttr = Attr(8, 0);

// The drawing functions write their cells through here or make the same OnScreen test, so boxes
// may hang over an edge.
void Put(Kit& kit, int col, int row, std::uint8_t ch, std::uint8_t attr) {
  if (OnScreen(col, row)) CellAt(kit.screen, col, row) = Cell{ch, attr};
}

bool ValidSlot(int slot) { return slot >= 1 && slot <= kSlotCount; }

}  // namespace

void WriteAt(Kit& kit, int col, int row, std::string_view text, std::uint8_t attr) {
  if (row < 1 || row > kRows) return;
  for (std::size_t i = 0; i < text.size(); ++i) {
    int c = col + static_cast<int>(i);
    // Only the right edge ends the loop. Left of column 1 the characters are skipped one by one:
    // "ABCD" at column -1 shows "CD" from column 1.
    if (c > kColumns) break;
    Put(kit, c, row, static_cast<std::uint8_t>(text[i]), attr);
  }
}

void WriteCentred(Kit& kit, int row, std::string_view text, std::uint8_t attr) {
  // Five characters start at 40 - 2 = 38 and end at column 42.
  WriteAt(kit, 40 - static_cast<int>(text.size() / 2), row, text, attr);
}

void ClearRow(Kit& kit, int row, std::uint8_t attr) { FillBox(kit, 1, row, kColumns, row, ' ', attr); }

void ClearScreen(Kit& kit, std::uint8_t attr) { FillBox(kit, 1, 1, kColumns, kRows, ' ', attr); }

void FillBox(Kit& kit, int col1, int row1, int col2, int row2, std::uint8_t ch, std::uint8_t attr) {
  for (int r = row1; r <= row2; ++r)
    for (int c = col1; c <= col2; ++c) Put(kit, c, r, ch, attr);
}

void Recolour(Kit& kit, int col1, int row1, int col2, int row2, std::uint8_t attr) {
  for (int r = row1; r <= row2; ++r)
    for (int c = col1; c <= col2; ++c)
      if (OnScreen(c, r)) CellAt(kit.screen, c, r).attr = attr;
}

void FrameBox(Kit& kit, int col1, int row1, int col2, int row2, Frame frame, std::uint8_t attr) {
  // The shadow style shares the double-horizontal glyphs; its shadow is added at the end.
  const FrameGlyphs& g = frame == Frame::kSingle ? kSingleGlyphs : kDoubleHorizontalGlyphs;
  for (int c = col1 + 1; c < col2; ++c) {
    Put(kit, c, row1, g.horizontal, attr);
    Put(kit, c, row2, g.horizontal, attr);
  }
  for (int r = row1 + 1; r < row2; ++r) {
    Put(kit, col1, r, g.vertical, attr);
    Put(kit, col2, r, g.vertical, attr);
  }
  Put(kit, col1, row1, g.topLeft, attr);
  Put(kit, col2, row1, g.topRight, attr);
  Put(kit, col1, row2, g.bottomLeft, attr);
  Put(kit, col2, row2, g.bottomRight, attr);
  if (frame == Frame::kDoubleHorizontalShadow) {
    // The shadow lies one cell right and down: a box from (10, 5) to (20, 8) darkens column 21 in
    // rows 6 to 9, then row 9 in columns 11 to 21.
    Recolour(kit, col2 + 1, row1 + 1, col2 + 1, row2 + 1, kShadowAttr);
    Recolour(kit, col1 + 1, row2 + 1, col2 + 1, row2 + 1, kShadowAttr);
  }
}

void SaveScreen(Kit& kit, int slot) {
  // Slots count from 1 and the array from 0. A number outside 1 to 10 is ignored.
  if (ValidSlot(slot)) kit.slots[static_cast<std::size_t>(slot - 1)] = kit.screen;
}

void RestoreScreen(Kit& kit, int slot) {
  if (!ValidSlot(slot)) return;
  const auto& saved = kit.slots[static_cast<std::size_t>(slot - 1)];
  // The slot keeps its copy, so it can be restored again until it is released or overwritten.
  if (saved) kit.screen = *saved;
}

void ReleaseScreen(Kit& kit, int slot) {
  if (ValidSlot(slot)) kit.slots[static_cast<std::size_t>(slot - 1)].reset();
}

void Present(Kit& kit) {
  if (kit.backend != nullptr) kit.backend->Present(kit.screen);
}

int ReadKey(Kit& kit) {
  Present(kit);
  for (;;) {
    // A backend may come back without a key even from an endless wait; the loop then asks again.
    if (auto key = kit.backend->ReadKey(-1)) return *key;
  }
}

std::optional<int> ReadKeyWithin(Kit& kit, int ms) {
  Present(kit);
  return kit.backend->ReadKey(ms);
}

void WaitOrKey(Kit& kit, unsigned milliseconds) {
  // Shown even when no wait follows, as for times under 200 ms, where WaitSteps gives 0.
  Present(kit);
  // Each step is one wait of 100 ms in the terminal read, which a key
  // cuts short: the key press ends the pause at once and is dropped.
  for (int step = 0; step < WaitSteps(milliseconds); ++step)
    if (kit.backend->ReadKey(100)) return;
}

}  // namespace textui
