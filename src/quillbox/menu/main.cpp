// quillbox: turns the message areas of a BBS or mail tosser into the
// InterMail mailer's folders, from a full-screen menu.
#include <cstdio>
#include <string>

#include "common/platform/console.h"
#include "common/platform/program.h"
#include "common/platform/stop_signals.h"
#include "common/program_summary.h"
#include "quillbox/menu/summary.h"
#include "quillbox/menu/quillbox.h"
#ifdef _WIN32
#include "textui/console_backend.h"
#else
#include "textui/curses_backend.h"
#endif

namespace {

int QuillboxMain(const platform::Arguments& args) {
  // A full screen needs a keyboard and a screen: redirected, it would read
  // nothing and write terminal codes into a file.
  if (!platform::console::InputIsTerminal() || !platform::console::OutputIsTerminal()) {
    platform::ErrorLine("quillbox: standard input and output must be a terminal");
    platform::Halt(quillbox::menu::kExitCannotStart);
  }
  // Interrupted or terminated, Quillbox gives the terminal back, removes
  // its work file and ends with 128 + the signal (130, 143).
  platform::ExitOnSignal(&textui::RestoreTerminalFromSignal);
  // While the terminal shows the full screen, a run-time error report is
  // held back and written once the terminal is the line console again. A
  // halt gives the terminal back as it unwinds past `terminal`, which is
  // destroyed before the report it holds.
  std::string heldErrors;
#ifdef _WIN32
  textui::ConsoleBackend terminal;
#else
  textui::CursesBackend terminal;
#endif
  terminal.onStart = [&heldErrors] { platform::CaptureErrors(&heldErrors); };
  terminal.onEnd = [&heldErrors] {
    platform::CaptureErrors(nullptr);
    if (!heldErrors.empty()) std::fputs(heldErrors.c_str(), stderr);
    heldErrors.clear();
  };
  const int code = quillbox::menu::RunQuillbox(terminal, args[0]);
  terminal.End();
  return code;
}

}  // namespace

int main(int argc, char** argv) { return common::ProgramMain(argc, argv, quillbox::menu::kSummary, QuillboxMain); }
