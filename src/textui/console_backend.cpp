#include "textui/console_backend.h"

namespace textui {

// Windows: not yet
struct ConsoleState {};

ConsoleBackend::ConsoleBackend() = default;
ConsoleBackend::~ConsoleBackend() = default;

// Windows: not yet
bool ConsoleBackend::Start(std::string& failure) {
  failure = "the Windows console is not yet supported";
  return false;
}

// Windows: not yet
void ConsoleBackend::Present(const Screen&) {}

// Windows: not yet
std::optional<int> ConsoleBackend::ReadKey(int) { return std::nullopt; }

// Windows: not yet
void ConsoleBackend::End() {}

// Windows: not yet
std::string TooSmallMessage(int, int) { return {}; }

// Windows: not yet
void RestoreTerminalFromSignal() {}

}  // namespace textui
