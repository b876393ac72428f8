// Callmark's watch: one update after each change of the BBS's caller file,
// for a BBS whose exit batch cannot start Callmark (one in an emulator).
#pragma once

#include "common/platform/program.h"

namespace callmark {

// How long the caller file must stay unchanged after its writer closed it
// before the update.
inline constexpr int kQuietMilliseconds = 1000;
// How long a write not followed by a close waits before it is taken as
// finished (a writer that keeps the file open).
inline constexpr int kUnclosedMilliseconds = 10000;

// The run on "--watch #node bbsmode [/History]": ends with 0 on SIGINT,
// SIGTERM, SIGHUP or SIGQUIT after the update under way (returns 0), with
// the usage and 1 on a bad command line. `args` are the whole command line.
int WatchMain(const platform::Arguments& args);

}  // namespace callmark
