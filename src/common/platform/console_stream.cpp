// The line-mode console as both hosts share it: output gathered and written
// in blocks, colours and clearing as ANSI sequences, captured in tests.
#include "common/platform/console.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "common/platform/console_host.h"
#include "common/platform/cp437.h"

namespace platform::console {
namespace {

std::string g_out;              // not yet written to standard output
std::string* g_sink = nullptr;  // tests
std::optional<bool> g_forced;
std::optional<bool> g_decided;
std::optional<bool> g_forcedTerminal;
bool g_coloured = false;         // a colour is set and must be reset at the end
bool g_closed = false;          // standard output was closed when the program began
int g_writeError = 0;           // errno of the first write that failed

// PC colour numbers to ANSI colour numbers.
constexpr int kAnsiOf[8] = {0, 4, 2, 6, 1, 5, 3, 7};

void Emit(std::string_view bytes) {
  if (g_sink != nullptr) {
    g_sink->append(bytes);
    return;
  }
  // Once a write has failed, nothing more can be shown.
  if (g_writeError != 0) return;
  g_out.append(bytes);
  if (g_out.size() >= 8192) Flush();
}

}  // namespace

bool AnsiWanted(bool isTerminal, const char* term, const char* noColour) {
  return isTerminal && noColour == nullptr && !(term != nullptr && std::strcmp(term, "dumb") == 0);
}

bool UsesAnsi() {
  if (g_forced) return *g_forced;
  if (!g_decided) g_decided = AnsiWanted(host::OutputIsTerminal(), std::getenv("TERM"), std::getenv("NO_COLOR"));
  return *g_decided;
}

bool OutputIsTerminal() {
  if (g_forcedTerminal) return *g_forcedTerminal;
  if (g_sink != nullptr) return true;
  return host::OutputIsTerminal();
}

bool InputIsTerminal() { return host::InputIsTerminal(); }

void Clear() {
  if (UsesAnsi()) Emit("\x1b[H\x1b[2J");
}

void SetColour(int pcColour) {
  if (!UsesAnsi()) return;
  int c = pcColour & 0x0F;
  // Only the foreground changes; the background stays as it is.
  std::string seq = "\x1b[" + std::to_string((c >= 8 ? 90 : 30) + kAnsiOf[c & 7]) + "m";
  Emit(seq);
  g_coloured = true;
}

void Write(std::string_view text) { Emit(Cp437ToUtf8(text)); }

void WriteUtf8(std::string_view text) { Emit(text); }

void WriteLine(std::string_view text) {
  Write(text);
  Emit("\n");
}

void WriteReceived(std::uint8_t byte) {
  switch (byte) {
    case '\r': Emit("\r"); break;
    case '\n': Emit("\n"); break;
    case 0x08: Emit("\b"); break;
    case 0x07: Emit("\a"); break;
    default: Emit(Cp437Glyph(byte)); break;
  }
}

void CursorNormal() {
  if (UsesAnsi()) Emit("\x1b[?25h");
}

void CursorHide() {
  if (UsesAnsi()) Emit("\x1b[?25l");
}

void Flush() {
  if (g_closed && !g_out.empty()) g_writeError = EBADF;
  if (g_writeError == 0 && !g_out.empty()) g_writeError = host::WriteOut(g_out);  // a full disk, a reader gone, ...
  g_out.clear();
}

int OutputError() { return g_writeError; }

int TakeOutputError() {
  const int error = g_writeError;
  g_writeError = 0;
  return error;
}

void MarkOutputClosed() { g_closed = true; }

void Finish() {
  if (g_coloured && UsesAnsi()) Emit("\x1b[0m");
  g_coloured = false;
  Flush();
}

void CaptureTo(std::string* sink) {
  Flush();
  g_sink = sink;
}

void ForceAnsi(std::optional<bool> on) { g_forced = on; }

void ForceTerminal(std::optional<bool> on) { g_forcedTerminal = on; }

}  // namespace platform::console
