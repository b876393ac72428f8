/*
 * Turns message lines into UTF-8 and sends them to a capturing string when one is set, else to the
 * console's error output, and holds the program's name.
 */
#include "common/platform/error_line.h"

#include "common/platform/console.h"
#include "common/platform/console_host.h"
#include "common/platform/cp437.h"

namespace platform {
namespace {

// Not owned: the string must outlive its capture, which a null sink ends.
std::string* g_errorSink = nullptr;
std::string g_commandName;

}  // namespace

void ErrorLine(std::string_view cp437) {
  std::string line = Cp437ToUtf8(cp437);
  line += '\n';
  if (g_errorSink != nullptr) {
    *g_errorSink += line;
    return;
  }
  console::Flush();
  console::host::WriteErrorLine(line);
}

void CaptureErrors(std::string* sink) { g_errorSink = sink; }

void SetCommandName(std::string_view name) { g_commandName = name; }

std::string_view CommandName() { return g_commandName; }

}  // namespace platform
