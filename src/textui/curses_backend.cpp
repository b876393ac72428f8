// The one place of the kit that talks to the terminal, through ncursesw.
#include "textui/curses_backend.h"

#include <curses.h>
#include <langinfo.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>

#include "common/platform/cp437.h"
#include "textui/char_key.h"
#include "textui/keys.h"
#include "textui/terminal_colours.h"

namespace textui {

struct CursesState {
  SCREEN* term = nullptr;
  ColourMode mode = ColourMode::kMono;
  Screen latest;           // what the program wants shown
  Screen drawn;            // what ncurses has been given
  bool drawnValid = false; // false: every cell is drawn next time
  bool tooSmall = false;
  bool inputClosed = false;
  bool startFailed = false;
  int earlyErrors = 0;
  std::array<wchar_t, 256> glyph{};
};

namespace {

using Clock = std::chrono::steady_clock;

// Our glyphs go out as UTF-8, whatever the locale says; a plain "C"
// locale would make ncurses drop every character above 127.
void ChooseUtf8Locale() {
  if (std::setlocale(LC_CTYPE, "") != nullptr && std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0) return;
  std::setlocale(LC_CTYPE, "C.UTF-8");
}

void LoadGlyphs(CursesState& s) {
  for (int code = 0; code < 256; ++code) {
    auto wc = static_cast<wchar_t>(platform::Cp437Char(static_cast<std::uint8_t>(code)));
    // A glyph the terminal cannot show in one cell becomes "?", so the
    // columns of everything after it stay right.
    if (code == 0 || wcwidth(wc) != 1) wc = code == 0 ? L' ' : L'?';
    s.glyph[static_cast<std::size_t>(code)] = wc;
  }
}

void SetUpColours(CursesState& s) {
  // NO_COLOR: a monochrome screen, whatever the terminal can show.
  const bool noColour = std::getenv("NO_COLOR") != nullptr;
  const bool colours = has_colors() && !noColour;
  if (colours) start_color();
  s.mode = ChooseColourMode(colours, colours ? COLORS : 0, colours ? COLOR_PAIRS : 0, noColour);
  for (int pair = 1; pair <= PairCount(s.mode); ++pair) {
    PairColours pc = ColoursOfPair(static_cast<short>(pair), s.mode);
    init_pair(static_cast<short>(pair), pc.foreground, pc.background);
  }
}

bool LargeEnough() { return COLS >= kColumns && LINES >= kRows; }

void DrawCell(CursesState& s, int col, int row, const Cell& cell) {
  TerminalAttr ta = TerminalAttrOf(cell.attr, s.mode);
  attr_t attrs = A_NORMAL;
  if (ta.bold) attrs |= A_BOLD;
  if (ta.reverse) attrs |= A_REVERSE;
  wchar_t text[2] = {s.glyph[cell.ch], L'\0'};
  cchar_t cc;
  setcchar(&cc, text, attrs, ta.pair, nullptr);
  // The bottom-right cell of an exactly 80 x 25 terminal reports an error
  // (the cursor cannot move past it) but is drawn all the same.
  mvwadd_wch(stdscr, row - 1, col - 1, &cc);
}

void DrawTooSmall(CursesState& s) {
  werase(stdscr);
  std::string msg = TooSmallMessage(COLS, LINES);
  if (static_cast<int>(msg.size()) > COLS) msg.resize(static_cast<std::size_t>(COLS > 0 ? COLS : 0));
  int col = (COLS - static_cast<int>(msg.size())) / 2;
  mvwaddstr(stdscr, LINES / 2, col < 0 ? 0 : col, msg.c_str());
  wnoutrefresh(stdscr);
  doupdate();
  s.drawnValid = false;
}

void Draw(CursesState& s) {
  s.tooSmall = !LargeEnough();
  if (s.tooSmall) {
    DrawTooSmall(s);
    return;
  }
  if (!s.drawnValid) werase(stdscr);
  for (int row = 1; row <= kRows; ++row)
    for (int col = 1; col <= kColumns; ++col) {
      const Cell& want = CellAt(s.latest, col, row);
      Cell& have = CellAt(s.drawn, col, row);
      if (s.drawnValid && want == have) continue;
      DrawCell(s, col, row, want);
      have = want;
    }
  s.drawnValid = true;
  wnoutrefresh(stdscr);
  doupdate();
}

std::optional<int> KeyOfCode(wint_t code) {
  switch (code) {
    case KEY_UP: return kUp;
    case KEY_DOWN: return kDown;
    case KEY_LEFT: return kLeft;
    case KEY_RIGHT: return kRight;
    case KEY_HOME: return kHome;
    case KEY_END: return kEnd;
    case KEY_PPAGE: return kPgUp;
    case KEY_NPAGE: return kPgDn;
    case KEY_ENTER: return kEnter;
    case KEY_BACKSPACE: return kBackspace;
    default:
      if (code == static_cast<wint_t>(KEY_F(1))) return kF1;
      return std::nullopt;
  }
}

// Esc with a character already behind it is Alt and that character, as
// terminals send it: Alt+B is taken as B, so it opens its menu instead of
// leaving the program. Anything else behind the Esc is put back.
std::optional<int> AfterEsc() {
  wtimeout(stdscr, 0);
  wint_t next = 0;
  int got = wget_wch(stdscr, &next);
  if (got == OK && next >= 0x20 && next != 0x7F) return KeyOfChar(static_cast<char32_t>(next));
  if (got == OK) unget_wch(static_cast<wchar_t>(next));
  if (got == KEY_CODE_YES) ungetch(static_cast<int>(next));
  return kEsc;
}

int RemainingMs(Clock::time_point deadline) {
  auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
  return left < 0 ? 0 : static_cast<int>(left);
}

}  // namespace

void RestoreTerminalFromSignal() {
  if (isendwin() == FALSE) endwin();
  // The cursor may have been hidden before the full screen began.
  if (isatty(STDOUT_FILENO) == 1) {
    static const char kShow[] = "\x1b[?25h";
    ssize_t written = write(STDOUT_FILENO, kShow, sizeof kShow - 1);
    (void)written;
  }
}

std::string UnknownTerminalMessage(const char* term) {
  if (term == nullptr || *term == '\0') return "cannot drive the terminal: TERM is not set";
  // Debian describes the less common terminals (kitty, alacritty, foot)
  // in a package of their own.
  return std::string("cannot drive the terminal (TERM=") + term +
         "): no description of it is installed; install ncurses-term";
}

CursesBackend::CursesBackend() : state(std::make_unique<CursesState>()) {}

CursesBackend::~CursesBackend() { End(); }

bool CursesBackend::Start(std::string& failure) {
  if (state->term != nullptr) return true;
  if (state->startFailed) return false;
  ChooseUtf8Locale();
  std::fflush(stdout);
  state->term = newterm(nullptr, stdout, stdin);
  if (state->term == nullptr) {
    failure = UnknownTerminalMessage(std::getenv("TERM"));
    state->startFailed = true;
    return false;
  }
  set_term(state->term);
  // A terminal that cannot place the cursor cannot show a full screen.
  const char* cup = tigetstr("cup");
  if (cup == nullptr || cup == reinterpret_cast<const char*>(-1)) {
    const char* term = std::getenv("TERM");
    failure = std::string("the terminal cannot place the cursor (TERM=") + (term != nullptr ? term : "") + ")";
    endwin();
    delscreen(state->term);
    state->term = nullptr;
    state->startFailed = true;
    return false;
  }
  // Esc alone is told from the start of a key's escape sequence after
  // 50 ms, unless the user's ESCDELAY says otherwise.
  if (std::getenv("ESCDELAY") == nullptr) set_escdelay(50);
  cbreak();
  noecho();
  nonl();
  intrflush(stdscr, FALSE);
  keypad(stdscr, TRUE);
  curs_set(0);
  SetUpColours(*state);
  LoadGlyphs(*state);
  state->drawnValid = false;
  if (onStart) onStart();
  return true;
}

void CursesBackend::Present(const Screen& screen) {
  std::string failure;
  if (!Start(failure)) return;
  state->latest = screen;
  Draw(*state);
}

std::optional<int> CursesBackend::ReadKey(int timeoutMs) {
  std::string failure;
  if (!Start(failure)) return timeoutMs < 0 ? std::optional<int>(kEsc) : std::nullopt;
  CursesState& s = *state;
  auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs < 0 ? 0 : timeoutMs);
  for (;;) {
    int wait = timeoutMs < 0 ? -1 : RemainingMs(deadline);
    if (s.inputClosed) {
      // No keyboard any more: waits still take their time, and a wait for
      // a key gets Esc, which leads the program out the normal way.
      if (timeoutMs < 0) return kEsc;
      napms(wait);
      return std::nullopt;
    }
    wtimeout(stdscr, wait);
    wint_t ch = 0;
    int got = wget_wch(stdscr, &ch);
    if (got == ERR) {
      if (timeoutMs >= 0 && RemainingMs(deadline) == 0) return std::nullopt;
      // Back early with nothing: a signal, or the input is gone for good.
      if (++s.earlyErrors >= 100) s.inputClosed = true;
      continue;
    }
    s.earlyErrors = 0;
    std::optional<int> key;
    if (got == KEY_CODE_YES) {
      if (ch == static_cast<wint_t>(KEY_RESIZE)) {
        s.drawnValid = false;
        Draw(s);
        continue;
      }
      key = KeyOfCode(ch);
    } else if (ch == 27) {
      key = AfterEsc();
    } else {
      key = KeyOfChar(static_cast<char32_t>(ch));
    }
    // Keys typed while the window is too small to show the screen are
    // dropped: the user cannot see what they would do.
    if (key && !s.tooSmall) return key;
    if (timeoutMs >= 0 && RemainingMs(deadline) == 0) return std::nullopt;
  }
}

void CursesBackend::End() {
  if (state == nullptr || state->term == nullptr) return;
  curs_set(1);
  endwin();
  delscreen(state->term);
  state->term = nullptr;
  std::fflush(stdout);
  if (onEnd) onEnd();
}

}  // namespace textui
