// The help viewer: where the help file is looked for, how its pages are
// read, the built-in pages, and the box on the screen.
#include "quillbox/menu/help_viewer.h"

#include <gtest/gtest.h>

#include <cctype>
#include <span>
#include <string>

#include "quillbox/menu/menu_bar.h"
#include "quillbox/menu/menu_fixture.h"

namespace menutest {
namespace {

using quillbox::menu::HelpLocation;
using quillbox::menu::HelpPage;

// Follows a help page from the program's path to the screen. HelpLocationOf turns the path into a
// folder and a file name, LoadHelpPage finds the file and picks a page or a built-in substitute,
// DecodeHelpPage splits 410 bytes into ten lines, and ShowHelpTopic draws them in a box.
// HelpPageOfTopic links the menus to page numbers, which are checked against the headings of the
// built help file. The file tests put their help files in the fixture's temporary folder, where
// C:\BIN is bin/.
TEST(HelpLocation, FromTheProgramsPath) {
  struct Case {
    std::string path, dir, name;
  };
  // The name is the last part of the path without its extension, in capitals and cut to eight
  // characters, so Converter-2.bin gives CONVERTE. The dot in /a.b/ belongs to a folder and must
  // not end the name, and a long folder is kept whole.
  for (const Case& c : {Case{"/usr/bin/quillbox", "/usr/bin/", "QUILLBOX"},
                        Case{"C:\\UTIL\\QUILLBOX.EXE", "C:\\UTIL\\", "QUILLBOX"},
                        Case{"quillbox", "", "QUILLBOX"},
                        Case{"/opt/x/Converter-2.bin", "/opt/x/", "CONVERTE"},
                        Case{"/a.b/quill", "/a.b/", "QUILL"},
                        Case{"/" + std::string(90, 'd') + "/bin/quillbox", "/" + std::string(90, 'd') + "/bin/", "QUILLBOX"}}) {
    HelpLocation where = quillbox::menu::HelpLocationOf(c.path);
    EXPECT_EQ(where.programDir, c.dir) << c.path;
    EXPECT_EQ(where.programName, c.name) << c.path;
  }
}

TEST(HelpPages, LinesAreLengthPrefixedAndCutAtForty) {
  Bytes page(410);
  page.P(0, "");
  page.P(41, std::string(40, 'x'));
  // A length of 200 is taken as 40; followed as it stands, it would run into the fields of the
  // next lines.
  page.U8(82, 200).Fill(83, 40, 'y');  // a length byte past the field
  page.P(369, "last");
  HelpPage lines = quillbox::menu::DecodeHelpPage(page.data);
  EXPECT_EQ(lines[0], "");
  EXPECT_EQ(lines[1], std::string(40, 'x'));
  EXPECT_EQ(lines[2], std::string(40, 'y'));
  EXPECT_EQ(lines[9], "last");
}

TEST(HelpPages, TopicsMapToPages) {
  quillbox::menu::MenuBar bar = quillbox::menu::QuillboxMenuBar();
  struct Case {
    int current, topic, page;
  };
  // Menus count from 1, and topic 0 is the menu's own page. The menus have pages 0 to 2 and their
  // items follow in order, so the second item of menu 2 is page 7. A topic past the last item or
  // below 0 gives -1.
  for (const Case& c : {Case{1, 0, 0}, Case{2, 0, 1}, Case{3, 0, 2}, Case{1, 1, 3}, Case{1, 3, 5}, Case{2, 1, 6},
                        Case{2, 2, 7}, Case{3, 1, 8}, Case{3, 2, 9}, Case{1, 4, -1}, Case{3, 3, -1},
                        Case{2, -1, -1}}) {
    bar.currentMenu = c.current;
    EXPECT_EQ(quillbox::menu::HelpPageOfTopic(bar, c.topic), c.page) << c.current << "/" << c.topic;
  }
}

// Each row of the menu table names its own page of the shipped help file:
// the page is headed by the row's text in capitals.
TEST(HelpPages, EachMenuRowsPageIsHeadedWithItsText) {
  const std::string built = testsupport::ReadFile(SIDECAR_BUILT_HELP);
  auto heading = [&built](int page) {
    const auto at = static_cast<std::size_t>(page) * quillbox::menu::kHelpPageSize;
    // A page outside the file yields a text that matches no title, so the test fails with a
    // message instead of reading past the end.
    if (at + quillbox::menu::kHelpPageSize > built.size()) return std::string("(no page)");
    auto bytes = std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(built.data()) + at,
                                               quillbox::menu::kHelpPageSize);
    return quillbox::menu::DecodeHelpPage(bytes)[0];
  };
  auto capitals = [](std::string_view text) {
    std::string up(text);
    // std::toupper is undefined for negative values, which a plain char can have, hence the cast
    // to unsigned char first.
    for (char& c : up) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return up;
  };
  const quillbox::menu::MenuBar bar = quillbox::menu::QuillboxMenuBar();
  for (const quillbox::menu::Menu& menu : bar.menus) {
    EXPECT_EQ(heading(menu.helpPage), capitals(menu.title));
    for (const quillbox::menu::MenuItem& item : menu.items) EXPECT_EQ(heading(item.helpPage), capitals(item.text));
  }
}

class HelpFileTest : public MenuTest {
 protected:
  HelpLocation where{"C:\\BIN\\", "QUILLBOX", ""};
};

TEST_F(HelpFileTest, NoFileGivesTheNotFoundPageNamingIt) {
  // The page starts with ten empty lines, so comparing it whole also proves that the lines not set
  // here are blank.
  HelpPage want{};
  want[1] = "            Ooooopppss!!!";
  want[4] = "    Help file QUILLBOX.HLP not found";
  want[6] = "    QUILLBOX.HLP must be located in";
  want[7] = "    same directory as this program.";
  EXPECT_EQ(quillbox::menu::LoadHelpPage(where, 0), want);
  HelpLocation other{"C:\\BIN\\", "QB", ""};
  // The program's name goes into the text, and asking for page 3 brings the same page as asking
  // for page 0.
  EXPECT_EQ(quillbox::menu::LoadHelpPage(other, 3)[4], "    Help file QB.HLP not found");
}

TEST_F(HelpFileTest, PagesBeyondTheEndAreNotAvailable) {
  HelpPage notAvailable{};
  notAvailable[4] = "          Help not available.";
  // Five pages are numbered 0 to 4, so page 5 is the first one missing.
  Put("bin/QUILLBOX.HLP", HelpFile(5));
  EXPECT_EQ(quillbox::menu::LoadHelpPage(where, 7), notAvailable);
  EXPECT_EQ(quillbox::menu::LoadHelpPage(where, 5), notAvailable);
  EXPECT_EQ(quillbox::menu::LoadHelpPage(where, 4)[0], "page 4 line 1");
  EXPECT_EQ(quillbox::menu::LoadHelpPage(where, 2)[9], "page 2 line 10");
  // A file that exists but is empty counts as found: its pages are not available, and the
  // not-found page does not appear.
  Put("bin/QUILLBOX.HLP", Bytes());
  EXPECT_EQ(quillbox::menu::LoadHelpPage(where, 0), notAvailable);
  Put("bin/QUILLBOX.HLP", HelpFile(1).Append(Bytes(409)));  // a partial page is no page
  EXPECT_EQ(quillbox::menu::LoadHelpPage(where, 1), notAvailable);
}

TEST_F(HelpFileTest, NameIsMatchedWithoutRegardToCase) {
  Put("bin/quillbox.hlp", HelpFile(1));
  EXPECT_EQ(quillbox::menu::LoadHelpPage(where, 0)[0], "page 0 line 1");
}

TEST_F(HelpFileTest, TheInstalledCopyServesWhenNoneIsBesideTheProgram) {
  // This location has no installedDir, so the copy is reached from the program's folder alone:
  // share/sidecar next to bin.
  Put("share/sidecar/QUILLBOX.HLP", HelpFile(2));
  EXPECT_EQ(quillbox::menu::LoadHelpPage(where, 1)[0], "page 1 line 1");
  Bytes beside;
  for (int l = 0; l < 10; ++l) beside.Append(Bytes(41).P(0, "beside"));
  // Both copies exist now, and the one beside the program wins.
  Put("bin/QUILLBOX.HLP", beside);
  EXPECT_EQ(quillbox::menu::LoadHelpPage(where, 0)[0], "beside");
}

// A program whose folder is not known (no /proc, a bare name) finds the
// copy installed under the prefix it was built for.
TEST_F(HelpFileTest, WithoutTheProgramsFolderTheInstallPrefixsCopyServes) {
#ifdef _WIN32
  GTEST_SKIP() << "needs an install prefix, which Windows does not have: the help file lies beside the program";
#endif
  HelpLocation bare = quillbox::menu::HelpLocationOf("quillbox");
  EXPECT_EQ(bare.programDir, "");
  // Stops the test here when the string is empty, since front() on an empty string is undefined.
  ASSERT_FALSE(bare.installedDir.empty());
  EXPECT_EQ(bare.installedDir.front(), '/');
  EXPECT_TRUE(bare.installedDir.ends_with("/share/sidecar/")) << bare.installedDir;

  // The prefix is pointed into the temporary folder, so the result does not depend on what the
  // host has installed.
  bare.installedDir = (dir / "usr/share/sidecar/").string();
  Put("usr/share/sidecar/QUILLBOX.HLP", HelpFile(2));
  EXPECT_EQ(quillbox::menu::LoadHelpPage(bare, 1)[0], "page 1 line 1");
}

TEST_F(HelpFileTest, TheBoxShowsTheLinesAndGivesTheScreenBack) {
  Bytes page;
  page.Append(Bytes(41).P(0, std::string(40, '#')));
  for (int l = 1; l < 10; ++l) page.Append(Bytes(41).P(0, ""));
  Put("bin/QUILLBOX.HLP", page);
  quillbox::menu::Session session;
  session.kit.backend = &backend;
  session.bar = quillbox::menu::QuillboxMenuBar();
  session.help = where;
  // A patterned background makes a cell that was not given back visible in the comparison with the
  // copy taken next.
  textui::FillBox(session.kit, 1, 1, 80, 25, 178, Attr(7, 0));
  textui::Screen before = session.kit.screen;
  Keys({'x'});
  quillbox::menu::ShowHelpTopic(session, 0);
  const textui::Screen& s = ShownAt(0);
  // The box is 45 columns wide: border, one blank, 40 characters, two blanks, border. A full line
  // therefore just fits.
  EXPECT_EQ(Text(s, 18, 9, 45), "\xB3 " + std::string(40, '#') + "  \xB3");
  EXPECT_EQ(Text(s, 17, 9, 1), "\xB2");
  EXPECT_EQ(Text(s, 19, 10, 43), std::string(43, ' '));
  EXPECT_TRUE(AllAttr(s, 18, 10, 45, Attr(2, 0)));
  EXPECT_EQ(session.kit.screen, before);
  // The slot that held the screen under the box must be free again for the next box.
  EXPECT_FALSE(session.kit.slots[0].has_value());
}

}  // namespace
}  // namespace menutest
