// Quillbox's exit codes and what --help tells about the program.
#pragma once

#include "common/platform/dos_error.h"
#include "common/program_summary.h"

namespace quillbox::menu {

// Quillbox's exit codes: the one list --help, the manual page and the
// program's own ends are checked against.
enum ExitCode : int {
  kExitDone = 0,           // left with Esc
  kExitCannotStart = 1,    // FD.Sys cannot be opened, no terminal that can be driven, standard output not written
  kExitOptionRefused = 2,  // an option not known
  kExitAccessDenied = 5,   // DOS error 5: the work file
  kExitReadError = 100,    // DOS error 100: FD.Sys cut short
  kExitWriteError = 101,   // DOS error 101: the work file, a full disk
  kExitHangUp = 129,       // 128 + the signal that ended it
  kExitInterrupted = 130,
  kExitQuit = 131,
  kExitTerminated = 143,
};
static_assert(int{kExitOptionRefused} == common::kOptionRefusedCode && int{kExitAccessDenied} == platform::kAccessDenied &&
              int{kExitReadError} == platform::kDiskReadError && int{kExitWriteError} == platform::kDiskWriteError);

inline constexpr common::ProgramSummary kSummary = {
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

}  // namespace quillbox::menu
