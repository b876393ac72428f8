// Quillbox's state while it runs: the window kit, the menu table, where
// the folder files lie and where the help file is looked for.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "common/version.h"
#include "quillbox/converters.h"
#include "textui/kit.h"

namespace quillbox::menu {

struct Session;

// What choosing a pull-down item does; it gets the item's menu code.
using ItemAction = void (*)(Session& session, int menuCode);

inline constexpr int kMaxMenus = 10;
inline constexpr int kMaxItems = 20;

struct Menu {
  std::string title;       // up to 15 characters
  char hotKey = ' ';
  int column = 1;          // of the title in row 1 and of the pull-down's left edge
  std::string status;      // up to 60 characters
  int itemCount = 0;       // 0..20
  std::array<std::string, kMaxItems> itemText{};  // up to 20 characters each
  std::array<ItemAction, kMaxItems> itemAction{};
};

struct MenuBar {
  int menuCount = 1;
  std::array<Menu, kMaxMenus> menus{};
  int currentMenu = 1;
};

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
