// The 80 x 25 text screen as cells of a code page 437 character and a
// colour pair; columns and rows are numbered from 1, as on the PC.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace textui {

inline constexpr int kColumns = 80;
inline constexpr int kRows = 25;

// A colour pair as the PC keeps it: background in the high nibble (0..7),
// foreground in the low nibble (0..15).
constexpr std::uint8_t Attr(int foreground, int background) {
  return static_cast<std::uint8_t>(((background & 7) << 4) | (foreground & 15));
}
constexpr int Foreground(std::uint8_t attr) { return attr & 15; }
constexpr int Background(std::uint8_t attr) { return (attr >> 4) & 7; }

struct Cell {
  std::uint8_t ch = ' ';
  std::uint8_t attr = Attr(7, 0);
  friend bool operator==(const Cell&, const Cell&) = default;
};

struct Screen {
  std::array<Cell, kColumns * kRows> cells{};
  friend bool operator==(const Screen&, const Screen&) = default;
};

constexpr bool OnScreen(int col, int row) { return col >= 1 && col <= kColumns && row >= 1 && row <= kRows; }

// The cell at a column and row, which must be on the screen.
inline Cell& CellAt(Screen& s, int col, int row) { return s.cells[static_cast<std::size_t>((row - 1) * kColumns + col - 1)]; }
inline const Cell& CellAt(const Screen& s, int col, int row) {
  return s.cells[static_cast<std::size_t>((row - 1) * kColumns + col - 1)];
}

// Characters of a row from a column on, `count` of them (cut at the row's
// end); for tests and for the backends.
std::string RowText(const Screen& s, int row, int col = 1, int count = kColumns);

// The line a backend shows while its window is smaller than 80 x 25.
std::string TooSmallMessage(int columns, int rows);

}  // namespace textui
