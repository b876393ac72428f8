// The Win32 console backend: the cells are written at the top-left of the
// console window and its keys are read, through the console API.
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

  // Takes over the console (done by the first Present or ReadKey too):
  // the window's cells are kept, keys come without line editing or echo.
  bool Start(std::string& failure) override;
  void Present(const Screen& screen) override;
  std::optional<int> ReadKey(int timeoutMs) override;
  // Gives the console back: the window's cells, the input and output
  // modes and the cursor's place as they were, the cursor shown.
  void End() override;

  // Called once the console is taken over, and once it is given back.
  std::function<void()> onStart;
  std::function<void()> onEnd;
  std::unique_ptr<ConsoleState> state;
};

// Gives the console back from a stop (Ctrl-C, Ctrl-Break, closing the
// console), which may come on a thread of its own: the same as End without
// freeing anything, and the cursor shown.
void RestoreTerminalFromSignal();

}  // namespace textui
