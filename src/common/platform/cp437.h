// Code page 437 inside, UTF-8 outside: the conversions at the boundary.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

// The UTF-8 form of the glyph a PC shows for a code page 437 byte. Every
// code has a glyph, the controls 0x01..0x1F and 0x7F included; 0x00 shows
// as a blank.
std::string_view Cp437Glyph(std::uint8_t code);

// The Unicode scalar value of that glyph.
char32_t Cp437Char(std::uint8_t code);

// Code page 437 text to UTF-8, every byte as its glyph.
std::string Cp437ToUtf8(std::string_view text);

// UTF-8 to code page 437. A character without a code page 437 form, and a
// byte that is not valid UTF-8, becomes "?". ASCII controls stay as they are.
std::string Utf8ToCp437(std::string_view text);

// The code page 437 byte for one Unicode character, or '?' when none.
std::uint8_t Cp437FromChar(char32_t ch);

}  // namespace platform
