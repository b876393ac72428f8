// Callmark's exit codes and what --help tells about the program.
#pragma once

#include "common/platform/dos_error.h"
#include "common/program_summary.h"

namespace callmark {

// Callmark's exit codes: the one list --help, the manual page and the
// program's own ends are checked against.
enum ExitCode : int {
  kExitDone = 0,              // updated, nothing to record, the usage without arguments; a watch stopped
  kExitNotFound = 1,          // a file not found, a mode not known or none, standard output not written
  kExitOptionRefused = 2,     // an option not known
  kExitTooManyOpenFiles = 4,  // DOS error 4 (the watch: inotify instances)
  kExitAccessDenied = 5,      // DOS error 5
  kExitReadError = 100,       // DOS error 100: a file cut short
  kExitWriteError = 101,      // DOS error 101: a full disk
};
static_assert(int{kExitOptionRefused} == common::kOptionRefusedCode && int{kExitTooManyOpenFiles} == platform::kTooManyOpenFiles &&
              int{kExitAccessDenied} == platform::kAccessDenied && int{kExitReadError} == platform::kDiskReadError &&
              int{kExitWriteError} == platform::kDiskWriteError);

inline constexpr common::ProgramSummary kSummary = {
    .name = "callmark",
    .purpose = "record the BBS's last caller in the InterMail last-call file",
    .synopsis = "  callmark '#node' bbsmode [/History]\n"
                "  callmark --watch '#node' bbsmode [/History]\n"
                "  callmark --help | -h | --version\n",
    .details = "  #node      the mailer task: #1, #2, ... (quote the # in a shell); a first\n"
               "             argument without its # is task 1, and a line on stderr says so\n"
               "  bbsmode    RA, SBBS, SUPER, WC, TG, or FAX for an incoming fax\n"
               "  /History   also append the call to Inbound.HIS or Inbound.nnn\n"
               "  --watch    keep running and record each call once the BBS has closed its\n"
               "             caller file and left it still for a second (not FAX);\n"
               "             SIGTERM, SIGINT, SIGHUP or SIGQUIT ends it with 0\n",
    .environment = "  IM                  the InterMail folder, holding FD.Sys\n"
                   "  RA, SBBS, TG        the BBS folders (WC: WCHOME, then PATH)\n"
                   "  DOSDRIVE_C ...      the host folder of each DOS drive letter\n"
                   "  NO_COLOR            no colours\n",
    .exitCodes = "  0     updated, nothing to record, or the usage without arguments;\n"
                 "        a watch ended by SIGTERM or SIGINT\n"
                 "  1     a file not found, a mode not known or no mode (usage shown),\n"
                 "        or standard output could not be written\n"
                 "  2     an option not known (nothing touched)\n"
                 "  4     DOS error 4: too many open files (the watch: inotify instances)\n"
                 "  5     DOS error 5: access denied\n"
                 "  100   DOS error 100: a read error (a file cut short)\n"
                 "  101   DOS error 101: a write error (a full disk)\n"
                 "  With standard output not a terminal, every code but 0 comes with a\n"
                 "  line on stderr.\n",
    .firstOption = "--watch",
};

}  // namespace callmark
