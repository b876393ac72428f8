// Scrivane's exit codes and what --help tells about the program.
#pragma once

#include "common/platform/dos_error.h"
#include "common/program_summary.h"

namespace scrivane {

// Scrivane's exit codes: the one list --help, the manual page and the
// program's own ends are checked against.
enum ExitCode : int {
  kExitDone = 0,              // the export was written
  kExitNotFound = 1,          // FD.Sys not found, standard output not written
  kExitFileNotFound = 2,      // DOS error 2 (an option not known ends with the same)
  kExitPathNotFound = 3,      // DOS error 3: the export's folder
  kExitTooManyOpenFiles = 4,  // DOS error 4
  kExitAccessDenied = 5,      // DOS error 5: the export or a task file
  kExitReadError = 100,       // DOS error 100: FD.Sys or a Mailer.nnn cut short
  kExitWriteError = 101,      // DOS error 101: a full disk
};
static_assert(int{kExitFileNotFound} == common::kOptionRefusedCode && int{kExitFileNotFound} == platform::kFileNotFound &&
              int{kExitPathNotFound} == platform::kPathNotFound && int{kExitTooManyOpenFiles} == platform::kTooManyOpenFiles &&
              int{kExitAccessDenied} == platform::kAccessDenied && int{kExitReadError} == platform::kDiskReadError &&
              int{kExitWriteError} == platform::kDiskWriteError);

inline constexpr common::ProgramSummary kSummary = {
    .name = "scrivane",
    .purpose = "write the InterMail configuration as a readable text file",
    .synopsis = "  scrivane\n"
                "  scrivane --help | -h | --version\n",
    .details = "  No arguments: FD.Sys, Mailer.nnn and Modem.nnn are exported to\n"
               "  IntrMail.TCF in the InterMail folder.\n",
    .environment = "  IM                  the InterMail folder, holding FD.Sys\n"
                   "  DOSDRIVE_C ...      the host folder of each DOS drive letter\n"
                   "  NO_COLOR            no colours\n",
    .exitCodes = "  0     the export was written\n"
                 "  1     FD.Sys not found, or standard output could not be written\n"
                 "  2     an option not known (nothing touched), or DOS error 2: a file not found\n"
                 "  3     DOS error 3: a path not found (the export's folder)\n"
                 "  4     DOS error 4: too many open files\n"
                 "  5     DOS error 5: access denied (the export or a task file)\n"
                 "  100   DOS error 100: a read error (FD.Sys or a Mailer.nnn cut short)\n"
                 "  101   DOS error 101: a write error (a full disk)\n"
                 "  Each DOS error comes with a line on stderr; IntrMail.TCF stays as it was.\n",
};

}  // namespace scrivane
