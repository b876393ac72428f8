// Callmark: records the BBS's last caller in the mailer's last-call file.
#pragma once

namespace lastcall {

// The whole run, on the command line "#node bbsmode [/History]".
void CallmarkMain();

}  // namespace lastcall
