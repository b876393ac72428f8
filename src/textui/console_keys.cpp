#include "textui/console_keys.h"

#include <windows.h>

#include "textui/char_key.h"
#include "textui/keys.h"

namespace textui {

std::optional<int> KeyOfConsoleEvent(const ConsoleKeyEvent& event) {
  if (!event.keyDown) {
    // A character typed as Alt and its code on the number pad comes with
    // the release of Alt.
    if (event.virtualKey == VK_MENU && event.unicodeChar != 0) return KeyOfChar(event.unicodeChar);
    return std::nullopt;
  }
  switch (event.virtualKey) {
    case VK_F1: return kF1;
    case VK_UP: return kUp;
    case VK_DOWN: return kDown;
    case VK_LEFT: return kLeft;
    case VK_RIGHT: return kRight;
    case VK_HOME: return kHome;
    case VK_END: return kEnd;
    case VK_PRIOR: return kPgUp;
    case VK_NEXT: return kPgDn;
    case VK_RETURN: return kEnter;
    case VK_ESCAPE: return kEsc;
    case VK_TAB: return kTab;
    case VK_BACK: return kBackspace;
    default: break;
  }
  // A lone high or low half of a UTF-16 pair has no code page 437 form
  // and gives no key.
  if (event.unicodeChar == 0) return std::nullopt;
  return KeyOfChar(event.unicodeChar);
}

}  // namespace textui
