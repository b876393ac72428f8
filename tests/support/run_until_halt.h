// Runs a piece of program code and reports how it ended.
#pragma once

#include <functional>
#include <string>

#include "common/platform/program.h"

namespace testsupport {

struct Ending {
  bool halted = false;
  int code = 0;
  std::string errors;  // what went to standard error
};

inline Ending RunUntilHalt(const std::function<void()>& body) {
  Ending e;
  platform::CaptureErrors(&e.errors);
  try {
    body();
  } catch (const platform::ProgramExit& exit) {
    e.halted = true;
    e.code = exit.code;
  }
  platform::CaptureErrors(nullptr);
  return e;
}

}  // namespace testsupport
