// A backend for tests: keys come from a script, time passes only in the
// script's idle steps, and the cells shown can be inspected.
#pragma once

#include <deque>
#include <functional>
#include <initializer_list>
#include <optional>
#include <stdexcept>
#include <vector>

#include "textui/backend.h"

namespace textui {

// Thrown when the program waits for a key after the script has ended.
struct ScriptEnded : std::runtime_error {
  ScriptEnded() : std::runtime_error("the key script has ended") {}
};

struct ScriptEvent {
  int key = 0;        // 0: an idle event
  int idleSteps = 0;  // timed reads that find no key before the next event
};

// What the screen showed when the program took a key.
struct KeyRead {
  int key = 0;
  Screen shown;
};

struct TestBackend final : Backend {
  std::deque<ScriptEvent> script;
  Screen shown;                  // the cells last presented
  int presents = 0;
  bool ended = false;
  std::vector<KeyRead> reads;    // every key taken, in order
  int timedOut = 0;              // timed reads that ran out, all together
  std::vector<int> timeouts;     // the timeout of every timed read
  // Called as each key is taken, before the program sees it: a test can
  // look at files while the program runs.
  std::function<void(int key)> beforeKey;

  std::string startFailure;      // set: Start fails with this reason

  bool Start(std::string& failure) override {
    failure = startFailure;
    return startFailure.empty();
  }
  void Present(const Screen& screen) override;
  std::optional<int> ReadKey(int timeoutMs) override;
  void End() override { ended = true; }
};

void PushKeys(TestBackend& b, std::initializer_list<int> keys);
// `steps` timed reads find no key; a read that waits for as long as it
// takes passes over them.
void PushIdle(TestBackend& b, int steps);

}  // namespace textui
