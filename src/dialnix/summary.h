// Dialnix's exit codes and what --help tells about the program.
#pragma once

#include "common/platform/dos_error.h"
#include "common/program_summary.h"

namespace dialnix {

// Dialnix's exit codes: the one list --help, the manual page and the
// program's own ends are checked against.
enum ExitCode : int {
  kExitDone = 0,           // the command was sent, or the usage
  kExitNoDriver = 1,       // the line could not be opened or is in use; standard output not written
  kExitOptionRefused = 2,  // an option not known
  kExitPathNotFound = 3,   // DOS error 3: the log file's folder
  kExitAccessDenied = 5,   // DOS error 5: the log file
  kExitWriteError = 101,   // DOS error 101: the log file, a full disk
  kExitInterrupted = 130,  // stopped by SIGINT (128 + the signal)
  kExitTerminated = 143,   // stopped by SIGTERM
};
static_assert(int{kExitOptionRefused} == common::kOptionRefusedCode && int{kExitPathNotFound} == platform::kPathNotFound &&
              int{kExitAccessDenied} == platform::kAccessDenied && int{kExitWriteError} == platform::kDiskWriteError);

inline constexpr common::ProgramSummary kSummary = {
    .name = "dialnix",
    .purpose = "send one command to a modem and show what it answers",
    .synopsis = "  dialnix port command [logfile]\n"
                "  dialnix --help | -h | --version\n",
    .details = "  port       1 for the first serial port, 2 for the second, ...\n"
               "  command    one modem command, such as 'AT&V' (quote & in a shell)\n"
               "  logfile    created anew, holding the answer byte for byte\n",
    .environment = "  FOSSIL_COMn         the line of port n: a device, device@rate or\n"
#ifdef _WIN32
                   "                      tcp:host:port (default COMn)\n"
#else
                   "                      tcp:host:port (default /dev/ttySn-1)\n"
#endif
                   "  DOSDRIVE_C ...      the host folder of each DOS drive letter\n"
                   "  NO_COLOR            no colours\n",
    .exitCodes = "  0     the command was sent (whatever the modem answered), or the usage\n"
                 "  1     no driver: the line could not be opened or is in use;\n"
                 "        or standard output could not be written\n"
                 "  2     an option not known (nothing touched)\n"
                 "  3     DOS error 3: a path not found (the log file's folder)\n"
                 "  5     DOS error 5: access denied (the log file)\n"
                 "  101   DOS error 101: a write error (the log file, a full disk)\n"
                 "  130, 143    stopped by SIGINT or SIGTERM (the line is given back)\n",
};

}  // namespace dialnix
