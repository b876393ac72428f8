// The one place of the kit that talks to the Win32 console.
#include "textui/console_backend.h"

#include <windows.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <string>
#include <vector>

#include "textui/console_cells.h"
#include "textui/console_keys.h"
#include "textui/keys.h"

namespace textui {

struct ConsoleState {
  bool started = false;
  bool startFailed = false;
  HANDLE in = INVALID_HANDLE_VALUE;
  HANDLE screen = INVALID_HANDLE_VALUE;  // the line console's screen buffer
  bool noColour = false;
  Screen latest;            // what the program wants shown
  Screen drawn;             // what the console has been given
  bool drawnValid = false;  // false: every cell is drawn next time
  bool tooSmall = false;
  int smallColumns = 0;     // the size the too-small line was drawn for
  int smallRows = 0;
  bool inputClosed = false;
  std::deque<int> pending;  // keys read with others, or repeated
};

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kSizePollMs = 250;

// The line console as it was before the full screen began, kept for the
// end and for a stop, which may come on another thread while the program
// draws. Written before `g_taken` is set, only read after.
struct SavedConsole {
  HANDLE in = INVALID_HANDLE_VALUE;
  HANDLE out = INVALID_HANDLE_VALUE;
  DWORD inMode = 0;
  DWORD outMode = 0;
  CONSOLE_CURSOR_INFO cursor{};
  COORD cursorAt{};
  // The window's cells, row by row, written back at the end (a console
  // takes at most 64 KB of cells in one call).
  SMALL_RECT region{};
  COORD window{};
  std::vector<CHAR_INFO> cells;
};

SMALL_RECT RowOfWindow(const SavedConsole& s, SHORT row) {
  const auto at = static_cast<SHORT>(s.region.Top + row);
  return {s.region.Left, at, s.region.Right, at};
}

SavedConsole g_saved;
std::atomic<bool> g_taken{false};

void ShowCursor(HANDLE out) {
  CONSOLE_CURSOR_INFO info{};
  if (GetConsoleCursorInfo(out, &info) == 0) return;
  info.bVisible = TRUE;
  SetConsoleCursorInfo(out, &info);
}

// Puts the line console back as it was; once, whoever comes first.
void GiveBack() {
  if (!g_taken.exchange(false)) return;
  const SavedConsole& s = g_saved;
  SetConsoleMode(s.in, s.inMode);
  for (SHORT row = 0; row < s.window.Y && !s.cells.empty(); ++row) {
    SMALL_RECT region = RowOfWindow(s, row);
    WriteConsoleOutputW(s.out, &s.cells[static_cast<std::size_t>(row * s.window.X)], COORD{s.window.X, 1},
                        COORD{0, 0}, &region);
  }
  SetConsoleCursorPosition(s.out, s.cursorAt);
  SetConsoleMode(s.out, s.outMode);
  CONSOLE_CURSOR_INFO shown = s.cursor;
  shown.bVisible = TRUE;
  SetConsoleCursorInfo(s.out, &shown);
}

struct Window {
  SHORT left = 0;
  SHORT top = 0;
  int columns = 0;
  int rows = 0;
};

bool VisibleWindow(HANDLE h, Window& w) {
  CONSOLE_SCREEN_BUFFER_INFO info{};
  if (GetConsoleScreenBufferInfo(h, &info) == 0) return false;
  w = {info.srWindow.Left, info.srWindow.Top, info.srWindow.Right - info.srWindow.Left + 1,
       info.srWindow.Bottom - info.srWindow.Top + 1};
  return true;
}

void KeepWindowCells(HANDLE out, const CONSOLE_SCREEN_BUFFER_INFO& line, SavedConsole& s) {
  s.region = line.srWindow;
  s.window = {static_cast<SHORT>(line.srWindow.Right - line.srWindow.Left + 1),
              static_cast<SHORT>(line.srWindow.Bottom - line.srWindow.Top + 1)};
  s.cells.assign(static_cast<std::size_t>(s.window.X) * static_cast<std::size_t>(s.window.Y), CHAR_INFO{});
  for (SHORT row = 0; row < s.window.Y; ++row) {
    SMALL_RECT region = RowOfWindow(s, row);
    if (ReadConsoleOutputW(out, &s.cells[static_cast<std::size_t>(row * s.window.X)], COORD{s.window.X, 1},
                           COORD{0, 0}, &region) == 0) {
      s.cells.clear();
      return;
    }
  }
}

void HideCursor(HANDLE h) {
  CONSOLE_CURSOR_INFO info{};
  if (GetConsoleCursorInfo(h, &info) == 0) info.dwSize = 25;
  info.bVisible = FALSE;
  SetConsoleCursorInfo(h, &info);
}

void ClearWindow(HANDLE h, const Window& w) {
  const WORD attr = ConsoleAttributeOf(Attr(7, 0), false);
  for (int row = 0; row < w.rows; ++row) {
    const COORD at{w.left, static_cast<SHORT>(w.top + row)};
    DWORD done = 0;
    FillConsoleOutputCharacterW(h, L' ', static_cast<DWORD>(w.columns), at, &done);
    FillConsoleOutputAttribute(h, attr, static_cast<DWORD>(w.columns), at, &done);
  }
}

void DrawTooSmall(ConsoleState& s, const Window& w) {
  s.drawnValid = false;
  if (s.smallColumns == w.columns && s.smallRows == w.rows) return;  // shown already
  s.smallColumns = w.columns;
  s.smallRows = w.rows;
  ClearWindow(s.screen, w);
  std::string msg = TooSmallMessage(w.columns, w.rows);
  if (static_cast<int>(msg.size()) > w.columns) msg.resize(static_cast<std::size_t>(std::max(w.columns, 0)));
  const std::wstring text(msg.begin(), msg.end());  // ASCII
  const int col = std::max((w.columns - static_cast<int>(text.size())) / 2, 0);
  DWORD done = 0;
  WriteConsoleOutputCharacterW(s.screen, text.c_str(), static_cast<DWORD>(text.size()),
                               COORD{static_cast<SHORT>(w.left + col), static_cast<SHORT>(w.top + w.rows / 2)},
                               &done);
}

bool RowDiffers(const Screen& a, const Screen& b, int row) {
  const auto first = static_cast<std::size_t>((row - 1) * kColumns);
  return !std::equal(a.cells.begin() + first, a.cells.begin() + first + kColumns, b.cells.begin() + first);
}

void Draw(ConsoleState& s) {
  Window w;
  if (!VisibleWindow(s.screen, w)) return;
  s.tooSmall = w.columns < kColumns || w.rows < kRows;
  if (s.tooSmall) {
    DrawTooSmall(s, w);
    return;
  }
  s.smallColumns = s.smallRows = 0;
  if (!s.drawnValid) ClearWindow(s.screen, w);
  // The rows from the first that changed to the last, in one write.
  int first = 0, last = 0;
  for (int row = 1; row <= kRows; ++row)
    if (!s.drawnValid || RowDiffers(s.latest, s.drawn, row)) {
      if (first == 0) first = row;
      last = row;
    }
  if (first != 0) {
    std::vector<CHAR_INFO> cells(static_cast<std::size_t>((last - first + 1) * kColumns));
    for (int row = first; row <= last; ++row)
      for (int col = 1; col <= kColumns; ++col) {
        const ConsoleCell cc = ConsoleCellOf(CellAt(s.latest, col, row), s.noColour);
        CHAR_INFO& ci = cells[static_cast<std::size_t>((row - first) * kColumns + col - 1)];
        ci.Char.UnicodeChar = static_cast<WCHAR>(cc.glyph);
        ci.Attributes = cc.attributes;
      }
    SMALL_RECT region{w.left, static_cast<SHORT>(w.top + first - 1), static_cast<SHORT>(w.left + kColumns - 1),
                      static_cast<SHORT>(w.top + last - 1)};
    WriteConsoleOutputW(s.screen, cells.data(), COORD{kColumns, static_cast<SHORT>(last - first + 1)}, COORD{0, 0},
                        &region);
  }
  s.drawn = s.latest;
  s.drawnValid = true;
}

// Takes the events waiting in the console's input: keys go to `pending`
// (none while the window is too small: the user cannot see what they
// would do), a change of the window's size redraws. False when the input
// cannot be read any more.
bool TakeEvents(ConsoleState& s) {
  DWORD waiting = 0;
  if (GetNumberOfConsoleInputEvents(s.in, &waiting) == 0) return false;
  if (waiting == 0) return true;
  INPUT_RECORD records[32];
  DWORD got = 0;
  if (ReadConsoleInputW(s.in, records, static_cast<DWORD>(std::size(records)), &got) == 0) return false;
  for (DWORD i = 0; i < got; ++i) {
    const INPUT_RECORD& r = records[i];
    if (r.EventType == KEY_EVENT) {
      const KEY_EVENT_RECORD& k = r.Event.KeyEvent;
      const std::optional<int> key =
          KeyOfConsoleEvent({k.bKeyDown != 0, k.wVirtualKeyCode, static_cast<char16_t>(k.uChar.UnicodeChar)});
      if (!key) continue;
      // Not every console reports a window made larger (only its buffer's
      // size): a key looks again before it is dropped.
      if (s.tooSmall) Draw(s);
      if (s.tooSmall) continue;
      for (WORD n = 0; n < std::max<WORD>(k.wRepeatCount, 1); ++n) s.pending.push_back(*key);
    } else if (r.EventType == WINDOW_BUFFER_SIZE_EVENT) {
      s.drawnValid = false;
      Draw(s);
    }
  }
  return true;
}

int RemainingMs(Clock::time_point deadline) {
  auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
  return left < 0 ? 0 : static_cast<int>(left);
}

}  // namespace

void RestoreTerminalFromSignal() {
  GiveBack();
  // The cursor may have been hidden before the full screen began.
  ShowCursor(GetStdHandle(STD_OUTPUT_HANDLE));
}

ConsoleBackend::ConsoleBackend() : state(std::make_unique<ConsoleState>()) {}

ConsoleBackend::~ConsoleBackend() { End(); }

bool ConsoleBackend::Start(std::string& failure) {
  ConsoleState& s = *state;
  if (s.started) return true;
  if (s.startFailed) return false;
  std::fflush(stdout);
  SavedConsole saved;
  saved.in = GetStdHandle(STD_INPUT_HANDLE);
  saved.out = GetStdHandle(STD_OUTPUT_HANDLE);
  CONSOLE_SCREEN_BUFFER_INFO line{};
  if (GetConsoleMode(saved.in, &saved.inMode) == 0 || GetConsoleMode(saved.out, &saved.outMode) == 0 ||
      GetConsoleScreenBufferInfo(saved.out, &line) == 0 || GetConsoleCursorInfo(saved.out, &saved.cursor) == 0) {
    failure = "cannot drive the console (Windows error " + std::to_string(GetLastError()) + ")";
    s.startFailed = true;
    return false;
  }
  saved.cursorAt = line.dwCursorPosition;
  s.in = saved.in;
  s.screen = saved.out;
  KeepWindowCells(saved.out, line, saved);
  g_saved = std::move(saved);
  g_taken = true;
  // Keys one by one, without echo; Ctrl-C and Ctrl-Break still stop the
  // program, and a change of the window's size is reported.
  SetConsoleMode(s.in, ENABLE_PROCESSED_INPUT | ENABLE_WINDOW_INPUT);
  HideCursor(s.screen);
  // NO_COLOR: a monochrome screen.
  s.noColour = std::getenv("NO_COLOR") != nullptr;
  s.drawnValid = false;
  s.smallColumns = s.smallRows = 0;
  s.inputClosed = false;
  s.started = true;
  if (onStart) onStart();
  return true;
}

void ConsoleBackend::Present(const Screen& screen) {
  std::string failure;
  if (!Start(failure)) return;
  state->latest = screen;
  Draw(*state);
}

std::optional<int> ConsoleBackend::ReadKey(int timeoutMs) {
  std::string failure;
  if (!Start(failure)) return timeoutMs < 0 ? std::optional<int>(kEsc) : std::nullopt;
  ConsoleState& s = *state;
  const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs < 0 ? 0 : timeoutMs);
  for (;;) {
    if (!s.pending.empty()) {
      const int key = s.pending.front();
      s.pending.pop_front();
      return key;
    }
    const int wait = timeoutMs < 0 ? -1 : RemainingMs(deadline);
    if (s.inputClosed) {
      // No keyboard any more: waits still take their time, and a wait for
      // a key gets Esc, which leads the program out the normal way.
      if (timeoutMs < 0) return kEsc;
      Sleep(static_cast<DWORD>(wait));
      return std::nullopt;
    }
    // While the window is too small its size is looked at four times a
    // second, for the consoles that do not report it.
    const bool polling = s.tooSmall && (wait < 0 || wait > kSizePollMs);
    const int step = polling ? kSizePollMs : wait;
    const DWORD woke = WaitForSingleObject(s.in, step < 0 ? INFINITE : static_cast<DWORD>(step));
    if (woke == WAIT_TIMEOUT) {
      if (!polling) return std::nullopt;
      Draw(s);
      continue;
    }
    if (woke != WAIT_OBJECT_0 || !TakeEvents(s)) {
      s.inputClosed = true;
      continue;
    }
    if (s.pending.empty() && timeoutMs >= 0 && RemainingMs(deadline) == 0) return std::nullopt;
  }
}

void ConsoleBackend::End() {
  if (state == nullptr || !state->started) return;
  ConsoleState& s = *state;
  GiveBack();
  s.screen = INVALID_HANDLE_VALUE;
  s.started = false;
  std::fflush(stdout);
  if (onEnd) onEnd();
}

}  // namespace textui
