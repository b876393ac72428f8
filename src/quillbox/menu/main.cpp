// quillbox: turns the message areas of a BBS or mail tosser into the
// InterMail mailer's folders, from a full-screen menu.
#include <cstdio>
#include <string>

#include "common/platform/console.h"
#include "common/platform/program.h"
#include "common/platform/stop_signals.h"
#include "common/program_summary.h"
#include "quillbox/menu/quillbox.h"
#include "textui/curses_backend.h"

namespace {

constexpr common::ProgramSummary kSummary = {
    .name = "quillbox",
    .purpose = "turn BBS and mail tosser message areas into InterMail folders",
    .synopsis = "  quillbox\n"
                "  quillbox --help | -h | --version\n",
    .details = "  No arguments: a full-screen menu (80 x 25 or larger).\n"
               "  Keys: Left/Right the menus, B M H open one, Up/Down/Enter pick,\n"
               "  F1 help, Esc close a list or end.\n",
    .environment = "  IM                  the InterMail folder, holding FD.Sys\n"
                   "  RA, SBBS, QBBS      the BBS folders\n"
                   "  GE, FMAIL           the tosser folders\n"
                   "  DOSDRIVE_C ...      the host folder of each DOS drive letter\n"
                   "  ESCDELAY, TERM      the terminal (less common ones: install ncurses-term)\n"
                   "  NO_COLOR            a monochrome screen, bars and selection in reverse video\n",
    .exitCodes = "  0     left with Esc\n"
                 "  1     FD.Sys cannot be opened, no terminal or one that cannot be\n"
                 "        driven, or standard output could not be written\n"
                 "  2     an option not known (nothing touched)\n"
                 "  5     DOS error 5: access denied (the work file)\n"
                 "  100   DOS error 100: a read error (FD.Sys cut short)\n"
                 "  101   DOS error 101: a write error (the work file, a full disk)\n"
                 "  129, 130, 131, 143   ended by a hang-up, an interrupt (Ctrl-C), a quit or\n"
                 "        a terminate signal\n"
                 "  A DOS error comes with a line on stderr once the terminal is given back.\n",
};

int QuillboxMain(const platform::Arguments& args) {
  // A full screen needs a keyboard and a screen: redirected, it would read
  // nothing and write terminal codes into a file.
  if (!platform::console::InputIsTerminal() || !platform::console::OutputIsTerminal()) {
    platform::ErrorLine("quillbox: standard input and output must be a terminal");
    platform::Halt(1);
  }
  // Interrupted or terminated, Quillbox gives the terminal back, removes
  // its work file and ends with 128 + the signal (130, 143).
  platform::ExitOnSignal(&textui::RestoreTerminalFromSignal);
  // While the terminal shows the full screen, a run-time error report is
  // held back and written once the terminal is the line console again. A
  // halt gives the terminal back as it unwinds past `terminal`, which is
  // destroyed before the report it holds.
  std::string heldErrors;
  textui::CursesBackend terminal;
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

int main(int argc, char** argv) { return common::ProgramMain(argc, argv, kSummary, QuillboxMain); }
