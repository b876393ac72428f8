#include "folders/proper_case.h"

#include "common/frame.h"

namespace folders {

std::string ProperCase(std::string_view text) {
  std::string out = frame::LowerCase(text);
  bool wordStart = true;
  for (char& c : out) {
    if (wordStart) {
      // Digits and signs before the first letter leave the word open.
      if (c >= 'a' && c <= 'z') {
        c = static_cast<char>(c - 'a' + 'A');
        wordStart = false;
      }
    } else if (c == ' ') {
      wordStart = true;
    }
  }
  return out;
}

}  // namespace folders
