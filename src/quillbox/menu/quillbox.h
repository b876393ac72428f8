// Quillbox, the folder converter: start-up, the menus, the end.
#pragma once

#include "textui/backend.h"

namespace quillbox::menu {

// The whole program on a screen backend. Exit code 0 after Esc in the top
// bar, 1 when FD.Sys cannot be opened (or no terminal can be driven).
void RunQuillbox(textui::Backend& backend);

}  // namespace quillbox::menu
