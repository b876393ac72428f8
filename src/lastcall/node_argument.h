// The node argument of Callmark's command line, and the decimal numbers it
// and the caller files hold.
#pragma once

#include <cstdint>
#include <string_view>

#include "lastcall/call_state.h"

namespace lastcall {

// "#node": sets NodeNumber and TaskExtension; any other text leaves task 1.
void ParseNodeArgument(std::string_view arg, CallState& state);

// A signed decimal number, the whole text; 0 when it is not one.
std::int32_t DecimalValue(std::string_view text, bool leadingBlanks = false);

}  // namespace lastcall
