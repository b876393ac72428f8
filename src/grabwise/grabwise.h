// Grabwise: tests a file request as a remote system would make it.
#pragma once

namespace grabwise {

// The whole run, on the command line "filename [!password]".
void GrabwiseMain();

}  // namespace grabwise
