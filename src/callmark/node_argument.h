// The node argument of Callmark's command line, and the decimal numbers it
// and the caller files hold.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "callmark/call_state.h"

namespace callmark {

// "#node": sets NodeNumber and TaskExtension; any other text leaves task 1.
void ParseNodeArgument(std::string_view arg, CallState& state);

// Whether the argument names a task ("#..."); when not, the line for
// standard error that says task 1 is taken, which a forgotten "#" would
// otherwise leave unsaid.
bool IsNodeArgument(std::string_view arg);
std::string TaskOneNote(std::string_view arg);

// A signed decimal number, the whole text; 0 when it is not one.
std::int32_t DecimalValue(std::string_view text, bool leadingBlanks = false);

}  // namespace callmark
