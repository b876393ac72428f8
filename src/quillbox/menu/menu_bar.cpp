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

struct MenuRow {
  std::string_view title;
  char hotKey;
  int column;
  std::string_view status;
  std::array<std::string_view, 3> items;
  int itemCount;
};

constexpr std::array<MenuRow, 3> kMenus = {{
    {"Bulletin Boards", 'B', 2, "Convert BBS Configuration Files", {"Remote Access", "SuperBBS", "QuickBBS"}, 3},
    {"Mail Tossers", 'M', 30, "Convert Mail Tosser Configuration Files", {"GEcho", "FMail"}, 2},
    {"Help", 'H', 61, "Help", {"About", "Program help"}, 2},
}};

Menu& Current(Session& session) { return session.bar.menus[static_cast<std::size_t>(session.bar.currentMenu - 1)]; }

void HighlightCurrent(Session& session) {
  const Menu& m = Current(session);
  textui::WriteAt(session.kit, m.column, 1, m.title, kCurrentAttr);
}

void ShowStatus(Session& session) {
  textui::WriteAt(session.kit, 5, 25, Current(session).status, kStatusAttr);
  textui::WriteAt(session.kit, 70, 25, "F1 - Help", kStatusAttr);
}

// The top bar with `menu` current: titles redrawn, the new one lit, the
// status line written anew.
void MakeCurrent(Session& session, int menu) {
  DrawTopBar(session);
  session.bar.currentMenu = menu;
  HighlightCurrent(session);
  textui::ClearRow(session.kit, 25, kStatusAttr);
  ShowStatus(session);
}

}  // namespace

MenuBar EmptyMenuBar() {
  MenuBar bar;
  for (Menu& m : bar.menus) m.itemAction.fill(&UndefinedItem);
  return bar;
}

void FillMenuBar(MenuBar& bar) {
  bar.menuCount = static_cast<int>(kMenus.size());
  for (std::size_t i = 0; i < kMenus.size(); ++i) {
    const MenuRow& row = kMenus[i];
    Menu& m = bar.menus[i];
    m.title = row.title;
    m.hotKey = row.hotKey;
    m.column = row.column;
    m.status = row.status;
    m.itemCount = row.itemCount;
    for (int item = 0; item < row.itemCount; ++item) {
      m.itemText[static_cast<std::size_t>(item)] = row.items[static_cast<std::size_t>(item)];
      m.itemAction[static_cast<std::size_t>(item)] = &DispatchMenuCode;
    }
  }
  bar.currentMenu = 1;
}

int MenuCode(const MenuBar& bar, int menu, int item) {
  int code = item;
  for (int m = 1; m < menu; ++m) code += bar.menus[static_cast<std::size_t>(m - 1)].itemCount;
  return code;
}

void DrawTopBar(Session& session) {
  for (int i = 0; i < session.bar.menuCount; ++i) {
    const Menu& m = session.bar.menus[static_cast<std::size_t>(i)];
    textui::WriteAt(session.kit, m.column, 1, m.title, kTitleAttr);
    std::size_t start = m.title.find_first_not_of(' ');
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
      MakeCurrent(session, bar.currentMenu == bar.menuCount ? 1 : bar.currentMenu + 1);
    } else if (key == textui::kLeft) {
      MakeCurrent(session, bar.currentMenu == 1 ? bar.menuCount : bar.currentMenu - 1);
    } else if (key == textui::kF1) {
      ShowHelpTopic(session, 0);
    } else {
      for (int m = 1; m <= bar.menuCount; ++m) {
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
  const int menu = session.bar.currentMenu;
  const Menu& m = Current(session);
  textui::PickList list;
  list.items.assign(m.itemText.begin(), m.itemText.begin() + m.itemCount);
  list.column = m.column;
  list.row = 2;
  list.frame = textui::Frame::kDoubleHorizontalShadow;
  list.itemAttr = Attr(3, 0);
  list.highlightAttr = Attr(14, 0);
  list.hotAttr = Attr(14, 0);
  list.frameAttr = Attr(1, 0);
  textui::PickHook helpHook = [&session](int key, int highlighted) {
    if (key != textui::kF1) return key;
    ShowHelpTopic(session, highlighted);
    return 0;
  };
  textui::OpenList open = textui::OpenPickList(session.kit, list, 1);
  for (;;) {
    int chosen = textui::RunPickList(session.kit, list, open, helpHook);
    if (chosen == 0) break;
    m.itemAction[static_cast<std::size_t>(chosen - 1)](session, MenuCode(session.bar, menu, chosen));
    textui::DrawPickList(session.kit, list, open);
  }
  textui::ClosePickList(session.kit, list, open);
}

}  // namespace quillbox::menu
