// Scrivane: writes the mailer's whole configuration to IntrMail.TCF.
#pragma once

namespace configexport {

inline constexpr const char* kTitle = "Scrivane \xF9 InterMail Text Configuration File Export Utility \xF9 v .90";

// The program's main procedure; takes no arguments.
void ScrivaneMain();

}  // namespace configexport
