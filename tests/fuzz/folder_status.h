// The converters' status line, kept quiet and without the wait.
#pragma once

#include <string_view>

#include "folders/status_line.h"

namespace fuzzsupport {

struct QuietStatus final : folders::StatusLine {
  void ShowProgress(std::string_view) override {}
  void ShowFailure(std::string_view) override {}
};

}  // namespace fuzzsupport
