#include "quillbox/proper_case.h"

#include "common/frame.h"

namespace quillbox {

std::string ProperCase(std::string_view text) {
  std::string out = common::LowerCase(text);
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

}  // namespace quillbox
