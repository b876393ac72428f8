// Grabwise's exit codes and what --help tells about the program.
#pragma once

#include "common/platform/dos_error.h"
#include "common/program_summary.h"

namespace grabwise {

// Grabwise's exit codes: the one list --help, the manual page and the
// program's own ends are checked against.
enum ExitCode : int {
  kExitDone = 0,              // the search ran, whether or not anything was found
  kExitUsageOrNotFound = 1,   // no file name, FD.Sys or a list not found, standard output not written
  kExitPasswordFailed = 2,    // the password test failed (an option not known ends with the same)
  kExitAccessDenied = 5,      // DOS error 5
  kExitReadError = 100,       // DOS error 100: a file cut short
};
static_assert(int{kExitPasswordFailed} == common::kOptionRefusedCode && int{kExitAccessDenied} == platform::kAccessDenied &&
              int{kExitReadError} == platform::kDiskReadError);

inline constexpr common::ProgramSummary kSummary = {
    .name = "grabwise",
    .purpose = "test a file request against the InterMail mailer's settings",
    .synopsis = "  grabwise filename ['!password']\n"
                "  grabwise --help | -h | --version\n",
    .details = "  filename   the requested name; DOS wildcards * and ? (quote them)\n"
               "  !password  the request password; its first character is dropped\n",
    .environment = "  IM                  the InterMail folder, holding FD.Sys\n"
                   "  DOSDRIVE_C ...      the host folder of each DOS drive letter\n"
                   "  NO_COLOR            no colours\n",
    .exitCodes = "  0     the search ran, whether or not anything was found\n"
                 "  1     no file name (usage shown), FD.Sys or the directory list not found,\n"
                 "        or standard output could not be written\n"
                 "  2     the password test failed, or an option not known (nothing touched)\n"
                 "  5     DOS error 5: access denied\n"
                 "  100   DOS error 100: a read error (a file cut short)\n"
                 "  With standard output not a terminal, every code but 0 comes with a\n"
                 "  line on stderr.\n",
};

}  // namespace grabwise
