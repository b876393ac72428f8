// The console backend: the Win32 console draws the cells at the top-left
// of the console window and reads its keys.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "textui/backend.h"

namespace textui {

struct ConsoleState;

struct ConsoleBackend final : Backend {
  ConsoleBackend();
  ~ConsoleBackend();
  ConsoleBackend(const ConsoleBackend&) = delete;
  ConsoleBackend& operator=(const ConsoleBackend&) = delete;

  // Takes over the console (done by the first Present or ReadKey too).
  bool Start(std::string& failure) override;
  void Present(const Screen& screen) override;
  std::optional<int> ReadKey(int timeoutMs) override;
  void End() override;

  // Called once the console is taken over, and once it is given back.
  std::function<void()> onStart;
  std::function<void()> onEnd;
  std::unique_ptr<ConsoleState> state;
};

// The line shown while the console window is smaller than 80 x 25.
std::string TooSmallMessage(int columns, int rows);

// Gives the console back from a stop handler: its modes put back and the
// cursor shown. Nothing else.
void RestoreTerminalFromSignal();

}  // namespace textui
