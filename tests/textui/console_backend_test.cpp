// The Win32 console backend's conversions: console key events to the
// kit's keys, cells to the console's characters and attributes.
#include <windows.h>

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "textui/console_backend.h"
#include "textui/console_cells.h"
#include "textui/console_keys.h"
#include "textui/keys.h"

namespace textui {
namespace {

TEST(ConsoleKeys, KeysTakeTheCodesTheTerminalGives) {
  struct Case {
    ConsoleKeyEvent event;
    std::optional<int> key;
    const char* what;
  } cases[] = {
      {{true, VK_F1, 0}, kF1, "F1"},
      {{true, VK_UP, 0}, kUp, "up"},
      {{true, VK_DOWN, 0}, kDown, "down"},
      {{true, VK_LEFT, 0}, kLeft, "left"},
      {{true, VK_RIGHT, 0}, kRight, "right"},
      {{true, VK_HOME, 0}, kHome, "Home"},
      {{true, VK_END, 0}, kEnd, "End"},
      {{true, VK_PRIOR, 0}, kPgUp, "PgUp"},
      {{true, VK_NEXT, 0}, kPgDn, "PgDn"},
      {{true, VK_RETURN, u'\r'}, kEnter, "Enter"},
      {{true, VK_RETURN, u'\n'}, kEnter, "Ctrl+Enter"},
      {{true, VK_ESCAPE, 0x1B}, kEsc, "Esc"},
      {{true, VK_TAB, u'\t'}, kTab, "Tab"},
      {{true, VK_BACK, 8}, kBackspace, "Backspace"},
      {{true, VK_BACK, 0x7F}, kBackspace, "Ctrl+Backspace"},
      {{true, 'B', u'b'}, 'b', "b"},
      {{true, 'B', u'B'}, 'B', "Shift+B"},
      {{true, 'M', u'm'}, 'm', "Alt+M types m, which opens its menu as M does"},
      {{true, '7', u'7'}, '7', "7"},
      {{true, VK_OEM_1, u'\u00FC'}, 0x81, "u umlaut: its code page 437 byte"},
      {{true, VK_DELETE, 0}, std::nullopt, "Del, which the terminal gives no key either"},
      {{true, VK_F2, 0}, std::nullopt, "F2"},
      {{true, VK_SHIFT, 0}, std::nullopt, "Shift alone"},
      {{true, 'E', u'\u20AC'}, std::nullopt, "the euro sign, which code page 437 lacks"},
      {{true, 0, 0xD83D}, std::nullopt, "half of a UTF-16 pair"},
      {{false, 'B', u'b'}, std::nullopt, "a key let go"},
      {{false, VK_ESCAPE, 0x1B}, std::nullopt, "Esc let go"},
      {{false, VK_MENU, u'\u00E9'}, 0x82, "e acute typed as Alt and 130 on the number pad"},
      {{false, VK_MENU, 0}, std::nullopt, "Alt let go"},
  };
  for (const Case& c : cases) EXPECT_EQ(KeyOfConsoleEvent(c.event), c.key) << c.what;
}

TEST(ConsoleCells, GlyphsAreTheCodePage437Characters) {
  struct Case {
    std::uint8_t ch;
    char16_t glyph;
  } cases[] = {
      {0xDA, u'\u250C'}, {0xBF, u'\u2510'}, {0xC0, u'\u2514'}, {0xD9, u'\u2518'}, {0xC4, u'\u2500'},
      {0xB3, u'\u2502'}, {0xD5, u'\u2552'}, {0xB8, u'\u2555'}, {0xD4, u'\u2558'}, {0xBE, u'\u255B'},
      {0xCD, u'\u2550'}, {0xB2, u'\u2593'}, {0xF9, u'\u2219'}, {0x1A, u'\u2192'}, {0x18, u'\u2191'},
      {'A', u'A'},       {0x00, u' '},
  };
  for (const Case& c : cases) EXPECT_EQ(ConsoleCellOf(Cell{c.ch, Attr(7, 0)}, false).glyph, c.glyph) << int{c.ch};
}

TEST(ConsoleCells, ColourPairsAreConsoleAttributes) {
  constexpr WORD kWhite = FOREGROUND_RED | FOREGROUND_GREEN | FOREGROUND_BLUE;
  struct Case {
    std::uint8_t attr;
    WORD console;
    const char* what;
  } cases[] = {
      {Attr(1, 0), FOREGROUND_BLUE, "blue: the lines of rows 2 and 24"},
      {Attr(2, 0), FOREGROUND_GREEN, "green"},
      {Attr(3, 0), FOREGROUND_GREEN | FOREGROUND_BLUE, "cyan: the top bar"},
      {Attr(4, 0), FOREGROUND_RED, "red"},
      {Attr(7, 0), kWhite, "light grey"},
      {Attr(8, 0), FOREGROUND_INTENSITY, "dark grey: the shadows"},
      {Attr(12, 0), FOREGROUND_RED | FOREGROUND_INTENSITY, "light red"},
      {Attr(14, 0), FOREGROUND_RED | FOREGROUND_GREEN | FOREGROUND_INTENSITY, "yellow"},
      {Attr(15, 0), kWhite | FOREGROUND_INTENSITY, "white"},
      {Attr(0, 7), BACKGROUND_RED | BACKGROUND_GREEN | BACKGROUND_BLUE, "black on light grey: the banner"},
      {Attr(15, 1), kWhite | FOREGROUND_INTENSITY | BACKGROUND_BLUE, "white on blue"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ConsoleAttributeOf(c.attr, false), c.console) << c.what;
    EXPECT_EQ(ConsoleCellOf(Cell{'x', c.attr}, false).attributes, c.console) << c.what;
  }
}

// NO_COLOR: the terminal's monochrome screen, with reverse video as black
// on light grey and bold as white.
TEST(ConsoleCells, WithoutColoursTheHighlightAndLightBackgroundsReverseAndBrightIsWhite) {
  constexpr WORD kGrey = FOREGROUND_RED | FOREGROUND_GREEN | FOREGROUND_BLUE;
  constexpr WORD kReverse = BACKGROUND_RED | BACKGROUND_GREEN | BACKGROUND_BLUE;
  struct Case {
    std::uint8_t attr;
    WORD console;
    const char* what;
  } cases[] = {
      {Attr(0, 7), kReverse, "the banner on light grey"},
      {Attr(14, 0), kReverse, "yellow: the current menu, the selected item, the status bar"},
      {Attr(15, 0), kGrey | FOREGROUND_INTENSITY, "white: the hot letters of the top bar"},
      {Attr(12, 0), kGrey | FOREGROUND_INTENSITY, "light red: a failure"},
      {Attr(3, 0), kGrey, "cyan: the menu titles and items"},
      {Attr(1, 0), kGrey, "blue: the lines"},
      {Attr(7, 0), kGrey, "light grey: the background"},
      {Attr(8, 0), kGrey, "dark grey: the shadows"},
  };
  for (const Case& c : cases) EXPECT_EQ(ConsoleAttributeOf(c.attr, true), c.console) << c.what;
}

// Run with its output in a pipe, the test has no console to drive.
TEST(ConsoleBackend, WithoutAConsoleStartSaysSoAndAWaitForAKeyGetsEsc) {
  DWORD mode = 0;
  if (GetConsoleMode(GetStdHandle(STD_OUTPUT_HANDLE), &mode) != 0) GTEST_SKIP() << "runs in a console";
  ConsoleBackend backend;
  int starts = 0;
  backend.onStart = [&starts] { ++starts; };
  std::string failure;
  EXPECT_FALSE(backend.Start(failure));
  EXPECT_EQ(failure.rfind("cannot drive the console (Windows error ", 0), 0u) << failure;
  EXPECT_EQ(backend.ReadKey(-1), kEsc);
  EXPECT_EQ(backend.ReadKey(10), std::nullopt);
  backend.End();
  EXPECT_EQ(starts, 0);
}

}  // namespace
}  // namespace textui
