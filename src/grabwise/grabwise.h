// Grabwise: tests a file request as a remote system would make it.
#pragma once

#include "common/platform/program.h"

namespace grabwise {

// The whole run, on the command line "filename [!password]". Returns the
// exit code.
int GrabwiseMain(const platform::Arguments& args);

}  // namespace grabwise
