// Quillbox, the folder converter: start-up, the menus, the end.
#pragma once

#include <string>

#include "textui/backend.h"

namespace quillbox::menu {

// The whole program on a screen backend; `programPath` is the running
// program's, beside which the help file lies. Returns exit code 0 after Esc
// in the top bar; ends with 1 when FD.Sys cannot be opened (or no terminal
// can be driven).
int RunQuillbox(textui::Backend& backend, const std::string& programPath);

}  // namespace quillbox::menu
