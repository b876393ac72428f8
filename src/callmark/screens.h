// What Callmark shows: the usage text, the banner of a run, the title of a
// watch.
#pragma once

#include <string_view>

#include "callmark/call_state.h"
#include "callmark/summary.h"

namespace callmark {

// Ends the run with `code`: kExitDone for a run without arguments,
// kExitNotFound for a command line it cannot take.
[[noreturn]] void ShowUsage(ExitCode code);
void ShowBanner(const CallState& state);
// The title and notice lines of a watch, shown once at its start.
void ShowWatchTitle(std::string_view bbsName);

}  // namespace callmark
