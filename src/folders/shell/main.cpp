// quillbox: turns the message areas of a BBS or mail tosser into the
// InterMail mailer's folders, from a full-screen menu.
#include <cstdio>
#include <string>

#include "folders/shell/quillbox.h"
#include "platform/program.h"
#include "textui/curses_backend.h"

namespace {

// A run that ends through the run-time error stop ends the process at once:
// the terminal is given back by this hook first.
textui::CursesBackend* g_terminal = nullptr;
void GiveTerminalBack() {
  if (g_terminal != nullptr) g_terminal->End();
}

void QuillboxMain() {
  // While the terminal shows the full screen, a run-time error report is
  // held back and written once the terminal is the line console again.
  std::string heldErrors;
  textui::CursesBackend terminal;
  terminal.onStart = [&heldErrors] { platform::CaptureErrors(&heldErrors); };
  terminal.onEnd = [&heldErrors] {
    platform::CaptureErrors(nullptr);
    if (!heldErrors.empty()) std::fputs(heldErrors.c_str(), stderr);
    heldErrors.clear();
  };
  g_terminal = &terminal;
  platform::OnHalt(GiveTerminalBack);
  quillbox::RunQuillbox(terminal);
  terminal.End();
  g_terminal = nullptr;
}

}  // namespace

int main(int argc, char** argv) { return platform::RunMain(argc, argv, &QuillboxMain); }
