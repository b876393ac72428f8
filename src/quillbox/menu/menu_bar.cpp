/*
 * Draws the main screen and runs the top bar with its pull-down lists. MenuLoop reads the keys of
 * the bar and moves session.bar.currentMenu; OpenPullDown runs a second loop inside it on the
 * current menu and passes each chosen item to RunItem. Menus and items are numbered from 1, so the
 * code subtracts 1 to index them, and 0 stands for no item. DrawMainScreen has to come before
 * MenuLoop, which adds only the lit title and the status line to what is already there.
 */
#include "quillbox/menu/menu_bar.h"

#include "quillbox/menu/actions.h"
#include "quillbox/menu/help_viewer.h"
#include "textui/pick_list.h"

namespace quillbox::menu {
namespace {

using textui::Attr;

constexpr std::uint8_t kTitleAttr = Attr(3, 0);
constexpr std::uint8_t kHotAttr = Attr(15, 0);
constexpr std::uint8_t kCurrentAttr = Attr(14, 0);
constexpr std::uint8_t kLineAttr = Attr(1, 0);
constexpr std::uint8_t kBackgroundAttr = Attr(7, 0);
constexpr std::uint8_t kStatusAttr = Attr(14, 0);
constexpr std::uint8_t kBannerAttr = Attr(0, 7);

constexpr std::uint8_t kDoubleLine = 205;
constexpr std::uint8_t kShade = 178;

// The menus, each row with its text, its action and its help page: pages
// 0 to 2 are the top menus, 3 to 9 the items in the order shown.
constexpr std::array<MenuItem, 3> kBbsItems = {{
    {"Remote Access", &ConverterItem<&quillbox::ConvertRemoteAccess>, 3},
    {"SuperBBS", &ConverterItem<&quillbox::ConvertSuperBbs>, 4},
    {"QuickBBS", &ConverterItem<&quillbox::ConvertQuickBbs>, 5},
}};
// ConverterItem takes the converter as a template argument, which makes a plain function of a
// Session out of each one and lets the table be constexpr.
constexpr std::array<MenuItem, 2> kTosserItems = {{
    {"GEcho", &ConverterItem<&quillbox::ConvertGEcho>, 6},
    {"FMail", &ConverterItem<&quillbox::ConvertFMail>, 7},
}};
constexpr std::array<MenuItem, 2> kHelpItems = {{
    {"About", &ShowAbout, 8},
    {"Program help", &ShowKeyHelp, 9},
}};
// The hot key must have the case it has in the title: DrawTopBar's search minds the case, though
// MenuLoop accepts the key in either. The keys must also differ, as MenuLoop stops at the first
// menu that matches.
constexpr std::array<Menu, 3> kMenus = {{
    {"Bulletin Boards", 'B', 2, "Convert BBS Configuration Files", 0, kBbsItems},
    {"Mail Tossers", 'M', 30, "Convert Mail Tosser Configuration Files", 1, kTosserItems},
    {"Help", 'H', 61, "Help", 2, kHelpItems},
}};

int MenuCount(const MenuBar& bar) { return static_cast<int>(bar.menus.size()); }

const Menu& Current(const Session& session) { return CurrentMenu(session.bar); }

void HighlightCurrent(Session& session) {
  const Menu& m = Current(session);
  textui::WriteAt(session.kit, m.column, 1, m.title, kCurrentAttr);
}

// A status text has the 65 columns from 5 to 69; a longer one would be overwritten by the F1 note.
void ShowStatus(Session& session) {
  textui::WriteAt(session.kit, 5, 25, Current(session).status, kStatusAttr);
  textui::WriteAt(session.kit, 70, 25, "F1 - Help", kStatusAttr);
}

// The top bar with `menu` current: titles redrawn, the new one lit, the
// status line written anew.
void MakeCurrent(Session& session, int menu) {
  // Redrawing all titles in their plain colours is what puts out the old highlight, so it must
  // come before HighlightCurrent or the new one would go too.
  DrawTopBar(session);
  session.bar.currentMenu = menu;
  HighlightCurrent(session);
  // Going from Mail Tossers to Help puts 4 characters where 39 stood, so the row has to be emptied
  // first.
  textui::ClearRow(session.kit, 25, kStatusAttr);
  ShowStatus(session);
}

}  // namespace

MenuBar QuillboxMenuBar() { return MenuBar{kMenus, 1}; }

void DrawTopBar(Session& session) {
  for (const Menu& m : session.bar.menus) {
    textui::WriteAt(session.kit, m.column, 1, m.title, kTitleAttr);
    std::size_t start = m.title.find_first_not_of(' ');
    // The search starts at the first character that is not a space, and a title that is blank or
    // lacks the key simply gets no lit letter.
    std::size_t hot = start == std::string::npos ? std::string::npos : m.title.find(m.hotKey, start);
    if (hot != std::string::npos)
      textui::WriteAt(session.kit, m.column + static_cast<int>(hot), 1, m.title.substr(hot, 1), kHotAttr);
  }
}

void DrawMainScreen(Session& session) {
  textui::Kit& kit = session.kit;
  textui::ClearScreen(kit);
  DrawTopBar(session);
  textui::FillBox(kit, 1, 2, textui::kColumns, 2, kDoubleLine, kLineAttr);
  // The shade fills rows 3 to 23 between the two lines, leaving row 1 to the titles and row 25 to
  // the status line. The banner texts lie inside it and so must be written afterwards.
  textui::FillBox(kit, 1, 3, textui::kColumns, 23, kShade, kBackgroundAttr);
  textui::FillBox(kit, 1, 24, textui::kColumns, 24, kDoubleLine, kLineAttr);
  textui::WriteCentred(kit, 12, " InterMail Message Folder Converter " SIDECAR_SHOWN_VERSION " ", kBannerAttr);
  textui::WriteCentred(kit, 14, kMainNotice[0], kBannerAttr);
  textui::WriteCentred(kit, 15, kMainNotice[1], kBannerAttr);
}

void MenuLoop(Session& session) {
  MenuBar& bar = session.bar;
  bar.currentMenu = 1;
  HighlightCurrent(session);
  ShowStatus(session);
  // The wait for a key sleeps in the terminal read: no polling.
  for (;;) {
    int key = textui::ReadKey(session.kit);
    if (key == textui::kEsc) return;
    if (key == textui::kEnter) {
      OpenPullDown(session);
    } else if (key == textui::kRight) {
      // Both arrows wrap round: with three menus, right from 3 gives 1 and left from 1 gives 3.
      // They only move along the bar, while a hot key also opens the list.
      MakeCurrent(session, bar.currentMenu == MenuCount(bar) ? 1 : bar.currentMenu + 1);
    } else if (key == textui::kLeft) {
      MakeCurrent(session, bar.currentMenu == 1 ? MenuCount(bar) : bar.currentMenu - 1);
    } else if (key == textui::kF1) {
      ShowHelpTopic(session, 0);
    } else {
      for (int m = 1; m <= MenuCount(bar); ++m) {
        // The cast keeps a hot key above 127 from turning negative where char is signed, which
        // would never equal a key code.
        if (textui::UpperKey(key) != textui::UpperKey(static_cast<unsigned char>(bar.menus[static_cast<std::size_t>(m - 1)].hotKey)))
          continue;
        MakeCurrent(session, m);
        OpenPullDown(session);
        break;
      }
    }
  }
}

void OpenPullDown(Session& session) {
  const Menu& m = Current(session);
  textui::PickList list;
  for (const MenuItem& item : m.items) list.items.emplace_back(item.text);
  list.column = m.column;
  list.row = 2;
  list.frame = textui::Frame::kDoubleHorizontalShadow;
  list.itemAttr = Attr(3, 0);
  list.highlightAttr = Attr(14, 0);
  list.hotAttr = Attr(14, 0);
  list.frameAttr = Attr(1, 0);
  // The hook hands other keys back unchanged. For F1 it shows the help of the highlighted row,
  // whose number counts from 1 as HelpPageOfTopic expects, and returns 0 in place of the key.
  textui::PickHook helpHook = [&session](int key, int highlighted) {
    if (key != textui::kF1) return key;
    ShowHelpTopic(session, highlighted);
    return 0;
  };
  textui::OpenList open = textui::OpenPickList(session.kit, list, 1);
  for (;;) {
    int chosen = textui::RunPickList(session.kit, list, open, helpHook);
    // Only 0 leaves the loop; after an item has run, the list is drawn again and stays open for
    // another choice.
    if (chosen == 0) break;
    RunItem(session, m.items[static_cast<std::size_t>(chosen - 1)]);
    textui::DrawPickList(session.kit, list, open);
  }
  textui::ClosePickList(session.kit, list, open);
}

}  // namespace quillbox::menu
