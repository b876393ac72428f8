// Quillbox's state while it runs: the window kit, the menu table, where
// the folder files lie and where the help file is looked for.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "common/version.h"
#include "quillbox/converters.h"
#include "textui/kit.h"

namespace quillbox::menu {

struct Session;

// What choosing a pull-down item does.
using ItemAction = void (*)(Session& session);
// The action of an item that has none of its own (in actions.h).
void UndefinedItem(Session& session);

// One pull-down item: its text (up to 20 characters), what choosing it
// does, and the page of the help file that F1 shows for it.
struct MenuItem {
  std::string_view text;
  ItemAction action = &UndefinedItem;
  int helpPage = 0;
};

// One top menu: its title (up to 15 characters) and hot letter, the column
// of the title in row 1 and of the pull-down's left edge, its status line
// (up to 60 characters), the help page of F1 in the top bar, its items.
struct Menu {
  std::string_view title;
  char hotKey;
  int column;
  std::string_view status;
  int helpPage;
  std::span<const MenuItem> items;
};

struct MenuBar {
  std::span<const Menu> menus;
  int currentMenu = 1;  // from 1
};

inline const Menu& CurrentMenu(const MenuBar& bar) { return bar.menus[static_cast<std::size_t>(bar.currentMenu - 1)]; }

// The help file: ProgramDir + ProgramName + ".HLP".
struct HelpLocation {
  std::string programDir;   // up to and including the last separator
  std::string programName;  // file name without extension, 8 at most, upper case
  std::string installedDir; // the installed copy's folder (host path), or empty
};

struct Session {
  textui::Kit kit;
  MenuBar bar;
  quillbox::FolderSetup setup;
  HelpLocation help;
};

// The program's texts.
inline constexpr std::string_view kTitleLine = "Quillbox \xF9 InterMail Message Folder Converter \xF9 " SIDECAR_SHOWN_VERSION;

}  // namespace quillbox::menu
