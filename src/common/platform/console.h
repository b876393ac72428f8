// The line-mode screen: standard output with PC colours.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace platform::console {

// Colours, clearing and the cursor shape are written as ANSI sequences only
// when standard output is a terminal, TERM is not "dumb" and NO_COLOR is
// not set.
bool UsesAnsi();
// The rule itself: a terminal, TERM not "dumb", NO_COLOR unset (nullptr).
bool AnsiWanted(bool isTerminal, const char* term, const char* noColour);

// Whether standard output is a terminal that a person reads. A captured
// console (tests) counts as one unless a test says otherwise.
bool OutputIsTerminal();
// Whether standard input is a terminal (a keyboard to read).
bool InputIsTerminal();

void Clear();
void SetColour(int pcColour);  // the 16 PC text colours, foreground
// Code page 437 text; every byte is shown as its glyph.
void Write(std::string_view text);
// Text that is UTF-8 already (the --help text), written as it is.
void WriteUtf8(std::string_view text);
void WriteLine(std::string_view text = {});
// One received byte: CR, LF, backspace and bell act as controls, every
// other byte is shown as its glyph.
void WriteReceived(std::uint8_t byte);
void CursorNormal();
void CursorHide();
void Flush();
// At the end of a run: the terminal's own colours back, output flushed.
void Finish();

// The errno of the first write to standard output that failed (0: none).
// After it the console shows nothing more.
int OutputError();
// The same, forgotten once taken: a run reports it once at its end.
int TakeOutputError();
// Standard output was closed when the program began (a stand-in keeps its
// number from a file the program opens): what it writes is a write error.
void MarkOutputClosed();

// Tests: collect the output in a string (nullptr: standard output again),
// and force the ANSI decision (nullopt: decide from the terminal).
void CaptureTo(std::string* sink);
void ForceAnsi(std::optional<bool> on);
void ForceTerminal(std::optional<bool> on);

}  // namespace platform::console
