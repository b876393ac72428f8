// The state of one Callmark run.
#pragma once

#include <cstdint>
#include <string>

#include "last_call_record.h"

namespace lastcall {

struct CallState {
  std::int16_t NodeNumber = 1;
  std::string TaskExtension = "IM";
  std::string SystemDirectory;  // with its trailing backslash
  std::string BbsName;
  std::uint32_t CallerStamp = 0;
  LastCallRecord Record;
  bool ShowsBanner = true;  // a watch shows its title once, not per update
};

// "#node": sets NodeNumber and TaskExtension; any other text leaves task 1.
void ParseNodeArgument(std::string_view arg, CallState& state);

// A signed decimal number, the whole text; 0 when it is not one.
std::int32_t DecimalValue(std::string_view text, bool leadingBlanks = false);

// The screens.
// Ends the run with `code`: 0 for a run without arguments, 1 for a
// command line it cannot take.
[[noreturn]] void ShowUsage(int code);
void ShowBanner(const CallState& state);
// The title and notice lines of a watch, shown once at its start.
void ShowWatchTitle(std::string_view bbsName);

}  // namespace lastcall
