// quillbox: turns the message areas of a BBS or mail tosser into the
// InterMail mailer's folders, from a full-screen menu.
#include <cstdio>
#include <string>

#include "folders/shell/quillbox.h"
#include "platform/program.h"
#include "textui/curses_backend.h"

namespace {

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
  quillbox::RunQuillbox(terminal);
}

}  // namespace

int main(int argc, char** argv) { return platform::RunMain(argc, argv, &QuillboxMain); }
