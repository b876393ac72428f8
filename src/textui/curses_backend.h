// The terminal backend: ncursesw draws the cells at the top-left of the
// terminal and reads its keys.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "textui/backend.h"

namespace textui {

struct CursesState;

struct CursesBackend final : Backend {
  CursesBackend();
  ~CursesBackend();
  CursesBackend(const CursesBackend&) = delete;
  CursesBackend& operator=(const CursesBackend&) = delete;

  // Takes over the terminal (done by the first Present or ReadKey too).
  bool Start(std::string& failure) override;
  void Present(const Screen& screen) override;
  std::optional<int> ReadKey(int timeoutMs) override;
  void End() override;

  // Called once the terminal is taken over, and once it is given back.
  std::function<void()> onStart;
  std::function<void()> onEnd;
  std::unique_ptr<CursesState> state;
};

// Why a terminal without a terminfo description cannot be driven, and
// what to install.
std::string UnknownTerminalMessage(const char* term);

// Gives the terminal back from a signal handler: leaves the full screen
// (the terminal modes are put back) and shows the cursor. Nothing else.
void RestoreTerminalFromSignal();

}  // namespace textui
