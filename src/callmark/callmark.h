// Callmark: records the BBS's last caller in the mailer's last-call file.
#pragma once

#include "callmark/call_state.h"
#include "callmark/modes.h"
#include "common/platform/program.h"

namespace callmark {

// The mailer's system directory, from FD.Sys; a missing FD.Sys ends the
// run through the not-found exit.
std::string ReadSystemDirectory();

// The update after the reader has run: the stamp test, the same-call test,
// the last-call record, and the history record when `history` is set.
// Each file is changed under its lock, so parallel runs lose nothing.
// Returns whether the call was recorded. Missing files end the run through
// the not-found exit.
bool UpdateLastCall(CallState& state, bool history);

// One update, the same in a plain run and in each of a watch's: the system
// folder from FD.Sys, the task from the node argument, the call from the
// mode's caller file, then UpdateLastCall. No mode (an unknown keyword)
// shows the usage and ends with 1, once FD.Sys is read; a node argument
// without "#" is told on standard error. Returns whether the call was
// recorded; `state` holds it.
bool UpdateFromCaller(std::string_view node, const Mode* mode, bool history, CallState& state);

// The whole run, on the command line "#node bbsmode [/History]", or
// "--watch #node bbsmode [/History]". Returns the exit code.
int CallmarkMain(const platform::Arguments& args);

}  // namespace callmark
