// The mailer's file-request settings, three text fields of FD.Sys.
#pragma once

#include <string>

namespace grabwise {

struct RequestSettings {
  std::string SystemDirectory;           // with its trailing backslash
  std::string FileRequestDirectoryList;  // full name of the list, as stored
  std::string FileRequestAliasList;      // full name of the list, as stored
};

// Opens InterMailDir + "FD.Sys" as a file of bytes under the current open
// mode and reads the three fields. A file that cannot be opened ends the
// run through FatalNotFound; one too short through the run-time error stop.
RequestSettings ReadRequestSettings();

}  // namespace grabwise
