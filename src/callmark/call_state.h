// The state of one Callmark run.
#pragma once

#include <cstdint>
#include <string>

#include "callmark/last_call_record.h"

namespace callmark {

struct CallState {
  std::int16_t NodeNumber = 1;
  std::string TaskExtension = "IM";
  std::string SystemDirectory;  // with its trailing backslash
  std::string BbsName;
  std::uint32_t CallerStamp = 0;
  LastCallRecord Record;
  bool ShowsBanner = true;  // a watch shows its title once, not per update
};

}  // namespace callmark
