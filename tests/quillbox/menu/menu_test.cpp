// Quillbox on the test backend: start-up, the main screen, the top bar and
// its pull-down lists, the information boxes, the end of a run.
#include <gtest/gtest.h>

#include "common/frame.h"
#include "quillbox/menu/actions.h"
#include "quillbox/menu/menu_fixture.h"

namespace menutest {
namespace {

using textui::kDown;
using textui::kEnter;
using textui::kEsc;
using textui::kF1;
using textui::kLeft;
using textui::kRight;

// The console's text arrives as UTF-8: 0xF9 is shown as U+2219.
const std::string kTitle = "Quillbox \u2219 InterMail Message Folder Converter \u2219 v .90";

// Each test scripts keys or idle steps on the test backend and then inspects the screens it
// recorded. Most run the whole program through Run(); the last few call menu functions on a
// Session of their own. ShownAt(n) is the screen at the moment key n was taken, so the effect of
// key n is seen in ShownAt(n + 1). The script has to close the lists and boxes it opens and then
// leave with Esc. The backend and the console text gather over several runs, so loops start with a
// fresh backend.
TEST_F(MenuTest, WithoutFdSysTheConsoleSaysSoAndTheExitCodeIs1) {
  struct Case {
    const char* im;
    std::string shown;
  };
  // A missing backslash is added to the directory and an existing one is not doubled. With IM
  // unset the message names FD.Sys without a directory.
  for (const Case& c : {Case{"C:\\IM", "C:\\IM\\"}, Case{nullptr, ""}, Case{"C:\\NOWHERE\\", "C:\\NOWHERE\\"}}) {
    std::filesystem::remove(dir / "IM" / "FD.Sys");
    testsupport::ScopedEnv imValue("IM", c.im);
    // Run() appends to the console text, so without this the second case would be compared with
    // two runs' output.
    console.clear();
    textui::TestBackend fresh;
    backend = std::move(fresh);
    EXPECT_EQ(Run(), 1);
    EXPECT_EQ(console, kTitle + "\n" + std::string(common::NoticeLine()) + "\n\nUnable to open " + c.shown + "FD.Sys!");
    // The program gives up before it has drawn a single screen or created its work file.
    EXPECT_EQ(backend.presents, 0);
    EXPECT_FALSE(Exists("work/QUILLBOX.DAT"));
  }
}

TEST_F(MenuTest, AnFdSysTooShortForSystemDirectoryIsAReadError) {
  // The file ends exactly where the system directory field begins, so opening it works and reading
  // the field does not.
  Put("IM/FD.Sys", Bytes(testsupport::kFdSysSystemDirectory));
  EXPECT_EQ(Run(), 100);
  EXPECT_NE(errors.find("Runtime error 100"), std::string::npos) << errors;
  EXPECT_EQ(backend.presents, 0);
  EXPECT_FALSE(Exists("work/QUILLBOX.DAT"));
}

TEST_F(MenuTest, TheCursorHiddenAtStartUpIsShownAgainWhenARunTimeErrorEndsTheRun) {
  Put("IM/FD.Sys", Bytes(testsupport::kFdSysSystemDirectory));
  // Cursor sequences reach the console only when ansi is set; without it there would be nothing to
  // find here.
  EXPECT_EQ(Run(/*ansi=*/true), 100);
  // The search takes the last "hide cursor" sequence, so the "show cursor" found next must come
  // after the final hide and not after an earlier one.
  const std::size_t hidden = console.rfind("\x1b[?25l");
  ASSERT_NE(hidden, std::string::npos) << console;
  EXPECT_NE(console.find("\x1b[?25h", hidden), std::string::npos) << console;
}

TEST_F(MenuTest, MainScreenAndTopBar) {
  Keys({kEsc});
  ASSERT_EQ(Run(), 0);
  // The screen as the first key was taken, which is the main screen before anything has changed
  // it.
  const textui::Screen& s = ShownAt(0);
  EXPECT_EQ(Text(s, 2, 1, 15), "Bulletin Boards");
  EXPECT_TRUE(AllAttr(s, 2, 1, 15, Attr(14, 0)));  // the current menu
  EXPECT_EQ(Text(s, 30, 1, 12), "Mail Tossers");
  EXPECT_EQ(AttrAt(s, 30, 1), Attr(15, 0));       // hot letter
  EXPECT_TRUE(AllAttr(s, 31, 1, 11, Attr(3, 0)));
  EXPECT_EQ(Text(s, 61, 1, 4), "Help");
  EXPECT_EQ(AttrAt(s, 61, 1), Attr(15, 0));
  EXPECT_TRUE(AllAttr(s, 62, 1, 3, Attr(3, 0)));
  for (int row : {2, 24}) {
    EXPECT_EQ(Text(s, 1, row, 80), std::string(80, '\xCD'));
    EXPECT_TRUE(AllAttr(s, 1, row, 80, Attr(1, 0)));
  }
  for (int row = 3; row <= 23; ++row) {
    // These three rows carry the banner and the two notice lines over the background.
    if (row == 12 || row == 14 || row == 15) continue;
    EXPECT_EQ(Text(s, 1, row, 80), std::string(80, '\xB2')) << row;
    EXPECT_TRUE(AllAttr(s, 1, row, 80, Attr(7, 0))) << row;
  }
  const std::string banner = " InterMail Message Folder Converter v .90 ";
  EXPECT_EQ(Text(s, 19, 12, 42), banner);
  EXPECT_TRUE(AllAttr(s, 19, 12, 42, Attr(0, 7)));
  EXPECT_EQ(Text(s, 1, 12, 18), std::string(18, '\xB2'));
  for (int i = 0; i < 2; ++i) {
    std::string_view notice = quillbox::menu::kMainNotice[static_cast<std::size_t>(i)];
    // Centred on column 40: a notice of 30 characters starts at column 25.
    int col = 40 - static_cast<int>(notice.size() / 2);
    EXPECT_EQ(Text(s, col, 14 + i, static_cast<int>(notice.size())), notice);
    EXPECT_TRUE(AllAttr(s, col, 14 + i, static_cast<int>(notice.size()), Attr(0, 7)));
  }
  EXPECT_EQ(Text(s, 5, 25, 31), "Convert BBS Configuration Files");
  EXPECT_TRUE(AllAttr(s, 5, 25, 31, Attr(14, 0)));
  EXPECT_EQ(Text(s, 70, 25, 9), "F1 - Help");
  EXPECT_TRUE(AllAttr(s, 70, 25, 9, Attr(14, 0)));
  // The end: the terminal given back, the banner on the console.
  EXPECT_TRUE(backend.ended);
  // Nothing but the title and the notice may be on the console, so no screen text has leaked into
  // it.
  EXPECT_EQ(console, kTitle + "\n" + std::string(common::NoticeLine()) + "\n");
}

TEST_F(MenuTest, ArrowsMoveAlongTheTopBarAndWrap) {
  struct Case {
    std::vector<int> keys;
    int current;
  };
  const int columns[] = {2, 30, 61};
  const std::string titles[] = {"Bulletin Boards", "Mail Tossers", "Help"};
  const std::string statuses[] = {"Convert BBS Configuration Files", "Convert Mail Tosser Configuration Files", "Help"};
  // The bar wraps both ways: three steps right from menu 1 lead back to it, and one step left
  // leads to menu 3.
  for (const Case& c : {Case{{kRight}, 2}, Case{{kRight, kRight, kRight}, 1}, Case{{kLeft}, 3}, Case{{kLeft, kLeft}, 2},
                        Case{{kRight, kLeft}, 1}}) {
    textui::TestBackend fresh;
    backend = std::move(fresh);
    for (int k : c.keys) Keys({k});
    Keys({kEsc});
    ASSERT_EQ(Run(), 0);
    // The index is the number of moves, which is that of the Esc behind them. After three moves
    // ShownAt(3) shows the bar with all of them done.
    const textui::Screen& s = ShownAt(c.keys.size());
    for (int m = 0; m < 3; ++m) {
      int len = static_cast<int>(titles[m].size());
      // The loop counts menus from 0, the case from 1.
      if (m + 1 == c.current) {
        EXPECT_TRUE(AllAttr(s, columns[m], 1, len, Attr(14, 0))) << m;
      } else {
        EXPECT_EQ(AttrAt(s, columns[m], 1), Attr(15, 0)) << m;
        EXPECT_TRUE(AllAttr(s, columns[m] + 1, 1, len - 1, Attr(3, 0))) << m;
      }
    }
    const std::string& status = statuses[c.current - 1];
    // Four blanks, 65 columns for the text and its padding, then 11 for the F1 hint make 80, so
    // the hint stays at column 70 whatever the length of the text.
    EXPECT_EQ(Text(s, 1, 25, 80), "    " + status + std::string(65 - status.size(), ' ') + "F1 - Help  ");
    EXPECT_TRUE(AllAttr(s, 1, 25, 80, Attr(14, 0)));
  }
}

TEST_F(MenuTest, HotLettersAndEnterOpenThePullDowns) {
  struct Case {
    std::vector<int> keys;
    int column;
    std::vector<std::string> items;
  };
  const Case cases[] = {
      {{'b'}, 2, {"Remote Access", "SuperBBS", "QuickBBS"}},
      {{'B'}, 2, {"Remote Access", "SuperBBS", "QuickBBS"}},
      {{'m'}, 30, {"GEcho", "FMail"}},
      {{'M'}, 30, {"GEcho", "FMail"}},
      {{'h'}, 61, {"About", "Program help"}},
      {{'H'}, 61, {"About", "Program help"}},
      {{kEnter}, 2, {"Remote Access", "SuperBBS", "QuickBBS"}},
      {{kRight, kEnter}, 30, {"GEcho", "FMail"}},
  };
  for (const Case& c : cases) {
    textui::TestBackend fresh;
    backend = std::move(fresh);
    for (int k : c.keys) Keys({k});
    // The first Esc closes the list and the second ends the program.
    Keys({kEsc, kEsc});
    ASSERT_EQ(Run(), 0);
    // The number of opening keys is also the index of the first Esc, which is taken while the list
    // is open.
    const std::size_t inList = c.keys.size();
    const textui::Screen& s = ShownAt(inList);
    EXPECT_EQ(textui::CellAt(s, c.column, 2), (textui::Cell{0xD5, Attr(1, 0)}));
    for (std::size_t i = 0; i < c.items.size(); ++i) {
      int row = 3 + static_cast<int>(i);
      EXPECT_EQ(Text(s, c.column + 2, row, static_cast<int>(c.items[i].size())), c.items[i]);
      EXPECT_EQ(AttrAt(s, c.column + 2, row), Attr(14, 0));  // lit item, or hot letter
    }
    // The lit bar covers one blank on either side of the text: 13 + 2 = 15 columns for "Remote
    // Access".
    EXPECT_TRUE(AllAttr(s, c.column + 1, 3, static_cast<int>(c.items[0].size()) + 2, Attr(14, 0)));
    // The colour of a first letter cannot tell the lit item from the others, as both have Attr(14,
    // 0). The second letter of the second item can.
    EXPECT_EQ(AttrAt(s, c.column + 3, 4), Attr(3, 0));
    // Esc closed the list: rows 2 to 24 are as before it opened.
    const textui::Screen& before = ShownAt(0);
    const textui::Screen& after = ShownAt(inList + 1);
    // Rows 1 and 25 are left out because a case that moves to another menu changes the top bar and
    // the status text for good.
    for (int row = 2; row <= 24; ++row) EXPECT_EQ(Text(after, 1, row, 80), Text(before, 1, row, 80)) << row;
    EXPECT_TRUE(AllAttr(after, 1, 3, 80, Attr(7, 0)));
  }
}

TEST_F(MenuTest, F1InTheTopBarShowsThePageOfTheCurrentMenu) {
  Put("bin/QUILLBOX.HLP", HelpFile(10));
  // Key 2, the 'x', is taken while the box is open, so ShownAt(2) has the box, and ShownAt(1) is
  // the screen it covered.
  Keys({kRight, kF1, 'x', kEsc});
  ASSERT_EQ(Run(), 0);
  const textui::Screen& s = ShownAt(2);
  EXPECT_EQ(textui::CellAt(s, 18, 8), (textui::Cell{0xD5, Attr(2, 0)}));
  EXPECT_EQ(textui::CellAt(s, 62, 19), (textui::Cell{0xBE, Attr(2, 0)}));
  EXPECT_EQ(Text(s, 19, 9, 43), " page 1 line 1" + std::string(29, ' '));
  EXPECT_EQ(Text(s, 20, 18, 14), "page 1 line 10");
  EXPECT_EQ(Text(s, 18, 19, 45), "\xD4\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD Press any key to continue \xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xBE");
  EXPECT_TRUE(AllAttr(s, 18, 19, 45, Attr(2, 0)));
  EXPECT_TRUE(AllAttr(s, 19, 12, 43, Attr(2, 0)));
  // The key closed the box and the screen under it came back.
  EXPECT_EQ(ShownAt(3), ShownAt(1));
}

TEST_F(MenuTest, F1InAPullDownShowsThePageOfTheLitItem) {
  Put("bin/QUILLBOX.HLP", HelpFile(10));
  struct Case {
    int menuKey;
    int downs;
    int page;
  };
  // Item pages continue after the three menu pages: three items from 3, two from 6 and two from 8.
  for (const Case& c : {Case{'b', 0, 3}, Case{'b', 1, 4}, Case{'b', 2, 5}, Case{'m', 0, 6}, Case{'m', 1, 7},
                        Case{'h', 0, 8}, Case{'h', 1, 9}}) {
    textui::TestBackend fresh;
    backend = std::move(fresh);
    Keys({c.menuKey});
    for (int i = 0; i < c.downs; ++i) Keys({kDown});
    Keys({kF1, 'x', kEsc, kEsc});
    ASSERT_EQ(Run(), 0);
    // One key opens the list and the downs follow, so this is the index of F1. The box is seen one
    // key later and the list again after two.
    std::size_t f1 = 1 + static_cast<std::size_t>(c.downs);
    EXPECT_EQ(Text(ShownAt(f1 + 1), 20, 9, 13), "page " + std::to_string(c.page) + " line 1") << c.page;
    // The list is still open, exactly as it was before F1.
    EXPECT_EQ(ShownAt(f1 + 2), ShownAt(f1)) << c.page;
  }
}

// A program outside the folders the DOS drives map finds its help file
// beside it, even where its own drive letter is one of them (on Windows,
// C:\SIDECAR\QUILLBOX.EXE while DOSDRIVE_C names C:\DOSBOX\C).
TEST_F(MenuTest, F1FindsTheHelpFileBesideAProgramOutsideTheMappedFolders) {
  testsupport::TempDir elsewhere;
  testsupport::WriteFile(elsewhere.path / "QUILLBOX.HLP", HelpFile(10));
  // The path lies outside the folder that DOSDRIVE_C names, and nothing was put in bin/, so a page
  // can come only from the folder beside this path.
  programPath = (elsewhere.path / "quillbox").string();
  Keys({kF1, 'x', kEsc});
  ASSERT_EQ(Run(), 0);
  EXPECT_EQ(Text(ShownAt(1), 20, 9, 13), "page 0 line 1");
}

TEST_F(MenuTest, HelpFileMissingOrShortGivesTheBuiltInPages) {
  Keys({kF1, 'x', 'm', kDown, kF1, 'x', kEsc, kEsc});
  ASSERT_EQ(Run(), 0);
  const textui::Screen& s = ShownAt(1);
  EXPECT_EQ(Text(s, 20, 9, 40), std::string(40, ' '));
  EXPECT_EQ(Text(s, 20, 10, 25), "            Ooooopppss!!!");
  EXPECT_EQ(Text(s, 20, 13, 40), "    Help file QUILLBOX.HLP not found    ");
  EXPECT_EQ(Text(s, 20, 15, 35), "    QUILLBOX.HLP must be located in");
  EXPECT_EQ(Text(s, 20, 16, 35), "    same directory as this program.");

  Put("bin/QUILLBOX.HLP", HelpFile(5));
  textui::TestBackend fresh;
  backend = std::move(fresh);
  // One script checks both sides of the file's end. FMail's page 7 is beyond the five pages; two
  // steps left from Mail Tossers then wrap round to Help, whose page 2 exists.
  Keys({'m', kDown, kF1, 'x', kEsc, kLeft, kLeft, kF1, 'x', kEsc});
  ASSERT_EQ(Run(), 0);
  EXPECT_EQ(Text(ShownAt(3), 20, 13, 40), "          Help not available.           ");  // page 7
  EXPECT_EQ(Text(ShownAt(3), 20, 9, 40), std::string(40, ' '));
  EXPECT_EQ(Text(ShownAt(8), 20, 9, 13), "page 2 line 1");  // the Help menu's page
}

TEST_F(MenuTest, AfterAnItemTheListComesBackWithThatItemLit) {
  // SuperBBS with SBBS unset and no Boards.BBS: the failure line shows for
  // its 49 steps, then the list is shown again with SuperBBS lit.
  Keys({'b', 's'});
  // More idle steps are offered than the wait can use, so the 49 counted below is the wait's own
  // limit and not the end of the supply.
  Idle(60);
  Keys({kEsc, kEsc});
  ASSERT_EQ(Run(), 0);
  EXPECT_EQ(backend.timedOut, 49);
  // Idle steps are not counted as keys: the first Esc is still key 2, after 'b' and 's'.
  const textui::Screen& s = ShownAt(2);
  EXPECT_TRUE(AllAttr(s, 3, 4, 15, Attr(14, 0)));  // SuperBBS lit
  EXPECT_EQ(AttrAt(s, 5, 3), Attr(3, 0));          // Remote Access not
  EXPECT_EQ(Text(s, 5, 25, 31), "Convert BBS Configuration Files");  // the status line back
}

TEST_F(MenuTest, AConverterFailureShowsOnRow25AndVanishesAfterIt) {
  Keys({'b', kDown, kEnter, 'x', kEsc, kEsc});
  ASSERT_EQ(Run(), 0);
  const textui::Screen& s = ShownAt(3);
  EXPECT_EQ(Text(s, 1, 25, 80), "    Unable to open Boards.BBS!" + std::string(50, ' '));
  // The blanks round the message have black on black, and only its 26 characters are coloured, so
  // both ends of the row are checked apart from the text.
  EXPECT_TRUE(AllAttr(s, 1, 25, 4, Attr(0, 0)));
  EXPECT_TRUE(AllAttr(s, 5, 25, 26, Attr(12, 0)));
  EXPECT_TRUE(AllAttr(s, 31, 25, 50, Attr(0, 0)));
  // Restored from screen slot 1 once the action ended.
  EXPECT_EQ(ShownAt(4), ShownAt(2));
}

TEST_F(MenuTest, RemoteAccessConversionRewritesFolderCfg) {
  Bytes oldCfg = Folder("Old Area", 1, 0x90000006);
  // The ten marker bytes would be lost if this folder were rebuilt from its title and attributes.
  // Their survival proves that the record is carried over whole.
  Bytes kept = Folder("Private Mail", 7, 0x00000004, 3).Fill(0, 10, 'P');
  Put("IM/Folder.Cfg", Bytes(oldCfg).Append(kept));
  // The nameless record gives no folder but still uses up a number, which is why Fido becomes
  // board 3 and not 2.
  Put("RA/Messages.RA", RaArea("General", 0, 0, 1).Append(RaArea("", 0, 0, 0)).Append(RaArea("Fido", 1, 3, 2)));
  bool workFileDuringRun = false;
  // Looks for the work file before keys are taken, while the program is running. It must exist
  // then and be gone after the run.
  backend.beforeKey = [&](int) { workFileDuringRun = workFileDuringRun || Exists("work/QUILLBOX.DAT"); };
  Keys({'b', 'r', kEsc, kEsc});
  ASSERT_EQ(Run(), 0);
  // The converted areas come first and the kept folder last. The old area is missing, since the
  // conversion replaces it.
  Bytes want = Folder("General", 1, 0x50000014, 1).Append(Folder("Fido", 3, 0x98000026, 2)).Append(kept);
  EXPECT_EQ(Get("IM/Folder.Cfg"), want.Str());
  EXPECT_TRUE(workFileDuringRun);
  EXPECT_FALSE(Exists("work/QUILLBOX.DAT"));
  // The screen after the action is the one before it.
  EXPECT_EQ(ShownAt(2), ShownAt(1));
}

// The menu shows a conversion's failure once, on row 25, until a key; the
// key ends the wait and goes no further.
TEST_F(MenuTest, AFailedConversionShowsItsLineOnceUntilAKey) {
  Bytes cfg = Folder("Private Mail", 7, 0x00000004, 3);
  Put("IM/Folder.Cfg", cfg);  // RA holds no Messages.RA
  Keys({'b', 'r', 'x', kEsc, kEsc});
  ASSERT_EQ(Run(), 0);
  // Two keys lead to the conversion, one ends the message and two leave the program. A message
  // shown twice would have used up an Esc as well.
  ASSERT_EQ(backend.reads.size(), 5u);
  const std::string failure = "Unable to open C:\\RA\\Messages.RA!";
  const int len = static_cast<int>(failure.size());
  const textui::Screen& s = ShownAt(2);
  // Four blanks, the 33 characters of the message and 76 - 33 = 43 blanks fill the row, so nothing
  // is left of the status line.
  EXPECT_EQ(Text(s, 1, 25, 80), "    " + failure + std::string(static_cast<std::size_t>(76 - len), ' '));
  EXPECT_TRUE(AllAttr(s, 5, 25, len, Attr(12, 0)));
  EXPECT_EQ(ShownAt(3), ShownAt(1));
  // A failed conversion must leave the old folders byte for byte as they were.
  EXPECT_EQ(Get("IM/Folder.Cfg"), cfg.Str());
}

TEST_F(MenuTest, AboutBox) {
  Keys({'h', 'a', 'a', kEsc, kEsc});
  ASSERT_EQ(Run(), 0);
  // The second "a" ended the box and was dropped: had it reached the list
  // it would have opened the box again, and the script would not have run
  // out exactly at the end.
  ASSERT_EQ(backend.reads.size(), 5u);
  const textui::Screen& s = ShownAt(2);
  EXPECT_EQ(textui::CellAt(s, 15, 12), (textui::Cell{0xDA, Attr(1, 0)}));
  EXPECT_EQ(textui::CellAt(s, 65, 24), (textui::Cell{0xD9, Attr(1, 0)}));
  EXPECT_EQ(textui::CellAt(s, 16, 13), (textui::Cell{' ', Attr(7, 0)}));
  EXPECT_EQ(Text(s, 23, 14, 34), "InterMail Message Folder Converter");
  EXPECT_TRUE(AllAttr(s, 23, 14, 34, Attr(14, 0)));
  EXPECT_EQ(Text(s, 34, 16, 13), "Version v .90");
  EXPECT_TRUE(AllAttr(s, 34, 16, 13, Attr(2, 0)));
  const std::uint8_t colours[] = {Attr(1, 0), Attr(4, 0), Attr(7, 0)};
  for (int i = 0; i < 3; ++i) {
    std::string_view notice = quillbox::menu::kAboutNotice[static_cast<std::size_t>(i)];
    int col = 40 - static_cast<int>(notice.size() / 2);
    // The box has its borders in columns 15 and 65, so a centred notice must stay within 16 to 64.
    // A longer text in kAboutNotice fails here instead of overwriting the frame.
    EXPECT_GT(col, 15);
    EXPECT_LT(col + static_cast<int>(notice.size()), 66);
    EXPECT_EQ(Text(s, col, 18 + 2 * i, static_cast<int>(notice.size())), notice);
    // The three notice lines are on rows 18, 20 and 22, each in its own colour.
    EXPECT_TRUE(AllAttr(s, col, 18 + 2 * i, static_cast<int>(notice.size()), colours[i]));
  }
  EXPECT_EQ(ShownAt(3), ShownAt(1));
}

TEST_F(MenuTest, KeyHelpBox) {
  Keys({'h', kDown, kEnter, 'x', kEsc, kEsc});
  ASSERT_EQ(Run(), 0);
  const textui::Screen& s = ShownAt(3);
  EXPECT_EQ(textui::CellAt(s, 15, 5), (textui::Cell{0xDA, Attr(2, 0)}));
  EXPECT_EQ(textui::CellAt(s, 65, 19), (textui::Cell{0xD9, Attr(2, 0)}));
  struct Placed {
    int col, row;
    std::string text;
  };
  for (const Placed& p : {Placed{20, 7, "F1 - Help                 Esc - Exit"},
                          Placed{20, 9, "\x1A & \x1B - Move from one item to the next"}, Placed{40, 10, "(Top Bar)"},
                          Placed{20, 12, "\x18 & \x19 - Move from one item to the next"},
                          Placed{40, 13, "(Pulldown menus)"}, Placed{20, 15, "Highlighted Letter - Selected Option"},
                          Placed{31, 17, "<Enter> - Highlighted Option"}}) {
    // The keys were written over the texts: "ESC" over "Esc".
    std::string want = p.row == 7 ? "F1 - Help                 ESC - Exit" : p.text;
    EXPECT_EQ(Text(s, p.col, p.row, static_cast<int>(want.size())), want) << p.row;
  }
  // Just the key names are bright. The letters and signs between them keep the colour of the box,
  // as the two checks after this loop confirm.
  for (const Placed& p : {Placed{20, 7, "F1"}, Placed{46, 7, "ESC"}, Placed{20, 9, "\x1A"}, Placed{24, 9, "\x1B"},
                          Placed{20, 12, "\x18"}, Placed{24, 12, "\x19"}, Placed{20, 15, "H"},
                          Placed{31, 17, "<Enter>"}})
    EXPECT_TRUE(AllAttr(s, p.col, p.row, static_cast<int>(p.text.size()), Attr(14, 0))) << p.col << "," << p.row;
  EXPECT_TRUE(AllAttr(s, 22, 7, 24, Attr(2, 0)));
  EXPECT_TRUE(AllAttr(s, 21, 9, 3, Attr(2, 0)));
  EXPECT_EQ(ShownAt(4), ShownAt(2));
}

TEST_F(MenuTest, TimedBoxesCloseAfterTheirSteps) {
  struct Case {
    std::vector<int> keys;
    int steps;
  };
  // The time a box stays depends on its kind: 99 steps for About, 149 for the key help and 49 for
  // a converter's failure line.
  for (const Case& c : {Case{{'h', 'a'}, 99}, Case{{'h', 'p'}, 149}, Case{{'b', 'q'}, 49}, Case{{'m', 'f'}, 49}}) {
    textui::TestBackend fresh;
    backend = std::move(fresh);
    for (int k : c.keys) Keys({k});
    // 400 steps exceed the longest wait, so a count below that comes from the box closing by
    // itself.
    Idle(400);
    Keys({kEsc, kEsc});
    ASSERT_EQ(Run(), 0);
    EXPECT_EQ(backend.timedOut, c.steps);
    // The wait is cut into steps of 100, so a count of steps also stands for a fixed time.
    for (int t : backend.timeouts) EXPECT_EQ(t, 100);
  }
}

TEST_F(MenuTest, NoTerminalEndsWithExitCode1AndNoWorkFile) {
  // There is a folder that could be saved, yet a run whose terminal does not start must leave no
  // work file behind.
  Put("IM/Folder.Cfg", Folder("Private Mail", 7, 0x00000004, 3));
  backend.startFailure = "cannot drive the terminal (TERM=dumb)";
  EXPECT_EQ(Run(), 1);
  EXPECT_EQ(errors, "Quillbox: cannot drive the terminal (TERM=dumb)\n");
  EXPECT_EQ(backend.presents, 0);
  EXPECT_FALSE(Exists("work/QUILLBOX.DAT"));
}

TEST_F(MenuTest, UndefinedItemSaysSoOnRow25ThenClearsIt) {
  quillbox::menu::Session session;
  session.kit.backend = &backend;
  Keys({'x'});
  quillbox::menu::UndefinedItem(session);
  const textui::Screen& s = ShownAt(0);
  EXPECT_EQ(Text(s, 5, 25, 30), "This topic hasn't been defined");
  EXPECT_TRUE(AllAttr(s, 5, 25, 30, Attr(12, 0)));
  // Only the characters are blanked: the cells keep the red of the message until something else is
  // drawn there.
  EXPECT_EQ(Text(session.kit.screen, 5, 25, 30), std::string(30, ' '));
  EXPECT_TRUE(AllAttr(session.kit.screen, 5, 25, 30, Attr(12, 0)));
  Idle(200);
  quillbox::menu::UndefinedItem(session);
  // The first call was ended by a key without a time-out, so all 99 belong to the second.
  EXPECT_EQ(backend.timedOut, 99);
}

TEST_F(MenuTest, DispatchRestoresTheScreenAndReleasesSlot1) {
  quillbox::menu::Session session;
  session.kit.backend = &backend;
  textui::WriteAt(session.kit, 1, 1, "under", Attr(3, 0));
  textui::Screen before = session.kit.screen;
  // One key for each of the two items run below, as both wait until a key is pressed.
  Keys({'x', 'x'});
  quillbox::menu::RunItem(session, {"Not yet"});  // no action of its own: UndefinedItem
  EXPECT_EQ(session.kit.screen, before);
  // slots[0] is screen slot 1. It must be free after an action, or the second RunItem would start
  // with a slot still in use.
  EXPECT_FALSE(session.kit.slots[0].has_value());
  quillbox::menu::RunItem(session, {"About", &quillbox::menu::ShowAbout, 8});
  EXPECT_EQ(session.kit.screen, before);
  EXPECT_FALSE(session.kit.slots[0].has_value());
}

TEST_F(MenuTest, ConverterStatusLines) {
  quillbox::menu::Session session;
  session.kit.backend = &backend;
  quillbox::menu::KitStatusLine status(session.kit);
  // The row starts in another colour, so the checks for Attr(0, 0) prove that the status line
  // repaints all 80 columns.
  textui::ClearRow(session.kit, 25, Attr(14, 0));
  status.ShowProgress("Remote Access Areas Being Processed Now!");
  // A reference to the live screen, not a copy: the checks after ShowFailure read the new row
  // through it.
  const textui::Screen& s = session.kit.screen;
  EXPECT_EQ(Text(s, 1, 25, 80), "    Remote Access Areas Being Processed Now!" + std::string(36, ' '));
  EXPECT_TRUE(AllAttr(s, 1, 25, 4, Attr(0, 0)));
  EXPECT_TRUE(AllAttr(s, 5, 25, 40, Attr(4, 0)));
  EXPECT_TRUE(AllAttr(s, 45, 25, 36, Attr(0, 0)));
  EXPECT_EQ(backend.shown, s);  // shown at once, while the conversion runs
  // Progress returns without waiting, so the conversion can go on at once. A failure, with no key
  // pushed, stays for its 49 steps.
  EXPECT_EQ(backend.timedOut, 0);
  const std::string failure = "Unable to open C:\\RA\\Messages.RA!";
  status.ShowFailure(failure);
  const int len = static_cast<int>(failure.size());
  EXPECT_EQ(Text(s, 1, 25, 80), "    " + failure + std::string(static_cast<std::size_t>(76 - len), ' '));
  EXPECT_TRUE(AllAttr(s, 1, 25, 4, Attr(0, 0)));
  EXPECT_TRUE(AllAttr(s, 5, 25, len, Attr(12, 0)));
  EXPECT_TRUE(AllAttr(s, 5 + len, 25, 76 - len, Attr(0, 0)));
  EXPECT_EQ(backend.timedOut, 49);
}

}  // namespace
}  // namespace menutest
