// The keys of the Win32 console: a key event as ReadConsoleInputW reports
// it, turned into the kit's key codes (keys.h), the same ones the
// terminal's keys give.
#pragma once

#include <cstdint>
#include <optional>

namespace textui {

// The fields of a console key event that tell the key.
struct ConsoleKeyEvent {
  bool keyDown = true;
  std::uint16_t virtualKey = 0;  // VK_...
  char16_t unicodeChar = 0;      // 0: the key types no character
};

// F1, the arrows, Home, End, PgUp, PgDn, Enter, Esc, Tab and Backspace by
// their virtual keys; every other key by the character it types. A key
// that types none (Shift, Del, F2) is no key, as in the terminal.
std::optional<int> KeyOfConsoleEvent(const ConsoleKeyEvent& event);

}  // namespace textui
