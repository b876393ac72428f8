// The main screen and the menus: the top bar of three menus and
// their pull-down lists.
#pragma once

#include "quillbox/menu/session.h"

namespace quillbox::menu {

// Quillbox's three menus and their seven items, the first menu current.
MenuBar QuillboxMenuBar();

void DrawMainScreen(Session& session);
void DrawTopBar(Session& session);
// Runs the top bar until Esc.
void MenuLoop(Session& session);
// Shows the items of the current menu and runs the chosen ones until Esc.
void OpenPullDown(Session& session);

}  // namespace quillbox::menu
