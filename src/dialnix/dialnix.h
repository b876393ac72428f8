// Dialnix: sends one command line to a modem through the FOSSIL driver and
// shows, and optionally logs, what the modem answers.
#pragma once

namespace dialnix {

// The whole run, on the command line "port command [log file]".
void DialnixMain();

}  // namespace dialnix
