// The main screen and the menus: the top bar of three menus and
// their pull-down lists.
#pragma once

#include "quillbox/menu/session.h"

namespace quillbox::menu {

// The table before it is filled: one menu, empty texts, column 1, no
// items, every action UndefinedItem.
MenuBar EmptyMenuBar();
// Quillbox's three menus and seven items.
void FillMenuBar(MenuBar& bar);

// The code of item `item` of menu `menu`: the item number plus the item
// counts of the menus before it.
int MenuCode(const MenuBar& bar, int menu, int item);

void DrawMainScreen(Session& session);
void DrawTopBar(Session& session);
// Runs the top bar until Esc.
void MenuLoop(Session& session);
// Shows the items of the current menu and runs the chosen ones until Esc.
void OpenPullDown(Session& session);

}  // namespace quillbox::menu
