// Scrivane: writes the mailer's whole configuration to IntrMail.TCF.
#pragma once

#include "common/platform/program.h"
#include "common/version.h"

namespace scrivane {

inline constexpr const char* kTitle = "Scrivane \xF9 InterMail Text Configuration File Export Utility \xF9 " SIDECAR_SHOWN_VERSION;

// The program's main procedure; takes no arguments. Returns the exit code.
int ScrivaneMain(const platform::Arguments& args);

}  // namespace scrivane
