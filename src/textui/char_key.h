// The key of a character the keyboard typed, the same for every backend.
#pragma once

#include <cstdint>
#include <optional>

#include "common/platform/cp437.h"
#include "textui/keys.h"

namespace textui {

// ASCII stays itself, CR and LF are Enter, DEL is Backspace; anything
// else is its code page 437 byte, or no key when it has none.
inline std::optional<int> KeyOfChar(char32_t ch) {
  if (ch == U'\r' || ch == U'\n') return kEnter;
  if (ch == 0x7F) return kBackspace;
  if (ch < 0x80) return static_cast<int>(ch);
  std::uint8_t code = platform::Cp437FromChar(ch);
  if (code == '?') return std::nullopt;
  return code;
}

}  // namespace textui
