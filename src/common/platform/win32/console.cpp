// The line-mode console on Windows.
#include "common/platform/console.h"

namespace platform::console {

// Windows: not yet
bool UsesAnsi() { return false; }
// Windows: not yet
bool AnsiWanted(bool, const char*, const char*) { return false; }
// Windows: not yet
bool OutputIsTerminal() { return false; }
// Windows: not yet
bool InputIsTerminal() { return false; }
// Windows: not yet
void Clear() {}
// Windows: not yet
void SetColour(int) {}
// Windows: not yet
void Write(std::string_view) {}
// Windows: not yet
void WriteUtf8(std::string_view) {}
// Windows: not yet
void WriteLine(std::string_view) {}
// Windows: not yet
void WriteReceived(std::uint8_t) {}
// Windows: not yet
void CursorNormal() {}
// Windows: not yet
void CursorHide() {}
// Windows: not yet
void Flush() {}
// Windows: not yet
void Finish() {}
// Windows: not yet
int OutputError() { return 0; }
// Windows: not yet
int TakeOutputError() { return 0; }
// Windows: not yet
void MarkOutputClosed() {}
// Windows: not yet
void CaptureTo(std::string*) {}
// Windows: not yet
void ForceAnsi(std::optional<bool>) {}
// Windows: not yet
void ForceTerminal(std::optional<bool>) {}

}  // namespace platform::console
