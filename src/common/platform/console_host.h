// What the line-mode console asks of the host: whether standard input and
// output are terminals, and the writes to standard output and error.
#pragma once

#include <string_view>

namespace platform::console::host {

bool OutputIsTerminal();
bool InputIsTerminal();

// Writes all of `bytes` (UTF-8 text and the ANSI sequences the console
// chose) to standard output. Returns 0, or the errno value of the failure.
int WriteOut(std::string_view bytes);

// Writes a line of UTF-8 text to standard error at once.
void WriteErrorLine(std::string_view line);

}  // namespace platform::console::host
