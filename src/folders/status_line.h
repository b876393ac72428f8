// How the converters reach the screen: the status line on row 25.
#pragma once

#include <string_view>

namespace folders {

struct StatusLine {
  // Row 25 cleared, the text at column 5 in red on black; it stays until
  // the screen is restored.
  virtual void ShowProgress(std::string_view text) = 0;
  // Row 25 cleared, the text at column 5 in light red on black, then a
  // wait of 5 seconds that a key ends (WaitOrKey(5000)).
  virtual void ShowFailure(std::string_view text) = 0;

 protected:
  ~StatusLine() = default;
};

}  // namespace folders
