// Dialnix: sends one command line to a modem through the FOSSIL driver and
// shows, and optionally logs, what the modem answers.
#pragma once

#include "common/platform/program.h"

namespace dialnix {

// The whole run, on the command line "port command [log file]". Returns
// the exit code.
int DialnixMain(const platform::Arguments& args);

}  // namespace dialnix
