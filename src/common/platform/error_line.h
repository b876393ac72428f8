// Lines for standard error: the run-time error stop's and the platform's
// own hints. Below the file and path services, which both give hints.
#pragma once

#include <string>
#include <string_view>

namespace platform {

// Writes one line (UTF-8, converted from code page 437) to standard error;
// the console's pending output goes first. Captured in tests.
void ErrorLine(std::string_view cp437);

// Tests: collect what goes to standard error in a string instead.
void CaptureErrors(std::string* sink);

// The program's name as its own lines on standard error begin with it
// ("grabwise: write error: ...").
void SetCommandName(std::string_view name);
std::string_view CommandName();

}  // namespace platform
