// Where the kit's screen is shown and its keys come from: the terminal
// (curses_backend.h) or a script in the tests (test_backend.h).
#pragma once

#include <optional>
#include <string>

#include "textui/screen.h"

namespace textui {

struct Backend {
  // Takes over the terminal. False, with the reason, when there is none
  // that can be driven.
  virtual bool Start(std::string& failure) = 0;
  // Makes the terminal show these cells; only what changed needs drawing.
  virtual void Present(const Screen& screen) = 0;
  // Waits for one key, at most `timeoutMs` milliseconds (negative: for as
  // long as it takes). The wait sleeps; it never spins. Returns the key
  // (keys.h), or nothing when the time ran out.
  virtual std::optional<int> ReadKey(int timeoutMs) = 0;
  // Gives the terminal back to the line-mode console (normal cursor).
  virtual void End() = 0;

 protected:
  ~Backend() = default;
};

}  // namespace textui
