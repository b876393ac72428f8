// How the converters reach the screen while they run: the status line on
// row 25. Their failures they return (converters.h).
#pragma once

#include <string_view>

namespace quillbox {

struct StatusLine {
  // Row 25 cleared, the text at column 5 in red on black; it stays until
  // the screen is restored.
  virtual void ShowProgress(std::string_view text) = 0;

 protected:
  ~StatusLine() = default;
};

}  // namespace quillbox
