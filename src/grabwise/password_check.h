// The password test against Request.Cfg, as the mailer makes it when a
// remote system requests a file.
#pragma once

#include <string>
#include <string_view>

namespace grabwise {

// The requested name as the test sees it: lower case, at most 41 characters.
std::string RequestedNameForTest(std::string_view argument);

// The password as the test sees it: lower case, cut to 17 characters, then
// its first character (the "!") dropped, whatever it is.
std::string GivenPassword(std::string_view argument);

// Reads systemDirectory + "Request.Cfg" in file order. The first active
// entry whose file name equals `requestedName` decides: its password must
// equal `givenPassword`. Stored texts are compared as stored. A missing
// file, or no deciding entry, lets the request through.
bool PasswordTestPasses(std::string_view systemDirectory, std::string_view requestedName,
                        std::string_view givenPassword);

}  // namespace grabwise
