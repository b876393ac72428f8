/*
 * Plays a queued script of keys and idle steps to the program and records each key with the screen
 * shown at that moment.
 */
#include "textui/test_backend.h"

namespace textui {

void TestBackend::Present(const Screen& screen) {
  shown = screen;
  ++presents;
}

std::optional<int> TestBackend::ReadKey(int timeoutMs) {
  if (timeoutMs >= 0) timeouts.push_back(timeoutMs);
  // A timed read uses up one idle step and finds no key; an untimed one drops idle events until a
  // key comes up.
  while (!script.empty() && script.front().key == 0) {
    if (timeoutMs >= 0) {
      if (--script.front().idleSteps <= 0) script.pop_front();
      ++timedOut;
      return std::nullopt;
    }
    script.pop_front();
  }
  if (script.empty()) {
    if (timeoutMs >= 0) {
      ++timedOut;
      return std::nullopt;
    }
    throw ScriptEnded();
  }
  int key = script.front().key;
  script.pop_front();
  reads.push_back({key, shown});
  if (beforeKey) beforeKey(key);
  return key;
}

void PushKeys(TestBackend& b, std::initializer_list<int> keys) {
  for (int k : keys) b.script.push_back({k, 0});
}

void PushIdle(TestBackend& b, int steps) {
  if (steps > 0) b.script.push_back({0, steps});
}

}  // namespace textui
