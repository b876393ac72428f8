// The window kit: screen writes in colour pairs, boxes, numbered screen
// slots, key reading and the timed wait, over a backend.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "textui/backend.h"
#include "textui/keys.h"
#include "textui/screen.h"

namespace textui {

inline constexpr int kSlotCount = 10;  // slots 1 to 10

// Frame styles of boxes: single lines; single vertical with double
// horizontal lines; the same with a shadow to the right and below (the
// style the pull-down lists use, number 9 of the kit's styles).
enum class Frame { kSingle, kDoubleHorizontal, kDoubleHorizontalShadow };

struct Kit {
  Screen screen;
  Backend* backend = nullptr;
  std::array<std::optional<Screen>, kSlotCount> slots;
};

// Writes stay on the screen: a text is cut at column 80, a row off the
// screen writes nothing.
void WriteAt(Kit& kit, int col, int row, std::string_view text, std::uint8_t attr);
// The text of length L at column 40 - (L div 2).
void WriteCentred(Kit& kit, int row, std::string_view text, std::uint8_t attr);
// 80 blanks in the colour pair.
void ClearRow(Kit& kit, int row, std::uint8_t attr);
void ClearScreen(Kit& kit, std::uint8_t attr = Attr(7, 0));
// Every cell from (col1, row1) to (col2, row2), both included.
void FillBox(Kit& kit, int col1, int row1, int col2, int row2, std::uint8_t ch, std::uint8_t attr);
// The frame on the rectangle's edge; the inside is left as it is. A shadow
// darkens the column right of the box and the row under it (characters kept).
void FrameBox(Kit& kit, int col1, int row1, int col2, int row2, Frame frame, std::uint8_t attr);
// Changes the colour of cells, keeping their characters.
void Recolour(Kit& kit, int col1, int row1, int col2, int row2, std::uint8_t attr);

// Numbered screen slots. Restoring a slot that holds nothing changes nothing.
void SaveScreen(Kit& kit, int slot);
void RestoreScreen(Kit& kit, int slot);
void ReleaseScreen(Kit& kit, int slot);

// The whole screen kept in a slot while the guard lives: its end restores
// the screen from the slot and releases the slot, however the scope is
// left (a run-time error stop unwinds through it too).
struct SavedScreen {
  SavedScreen(Kit& k, int s) : kit(k), slot(s) { SaveScreen(kit, slot); }
  SavedScreen(const SavedScreen&) = delete;
  SavedScreen& operator=(const SavedScreen&) = delete;
  ~SavedScreen() {
    RestoreScreen(kit, slot);
    ReleaseScreen(kit, slot);
  }
  Kit& kit;
  int slot;
};

// Shows the screen as it stands now.
void Present(Kit& kit);
// Shows the screen, then waits for a key for as long as it takes.
int ReadKey(Kit& kit);
// Shows the screen, then waits at most `ms` milliseconds for a key.
std::optional<int> ReadKeyWithin(Kit& kit, int ms);

// The timed pause: at most N/100 - 1 waits of 100 ms (49 for 5000); a key
// ends it at once and is read and discarded.
void WaitOrKey(Kit& kit, unsigned milliseconds);
// The number of 100 ms steps WaitOrKey takes for N milliseconds.
constexpr int WaitSteps(unsigned milliseconds) {
  int steps = static_cast<int>(milliseconds / 100) - 1;
  return steps < 0 ? 0 : steps;
}

}  // namespace textui
