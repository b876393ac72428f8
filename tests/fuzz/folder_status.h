// The converters' status line, kept quiet and without the wait
// (FUZZ_VERBOSE=1 shows its lines).
#pragma once

#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "quillbox/converters.h"
#include "quillbox/status_line.h"

namespace fuzzsupport {

struct QuietStatus final : quillbox::StatusLine {
  void ShowProgress(std::string_view text) override { Show("progress", text); }
  void Failed(const quillbox::Failure& failure) {
    if (failure) Show("failure", *failure);
  }
  static void Show(const char* kind, std::string_view text) {
    if (std::getenv("FUZZ_VERBOSE") != nullptr)
      std::fprintf(stderr, "status %s: %.*s\n", kind, static_cast<int>(text.size()), text.data());
  }
};

}  // namespace fuzzsupport
