/*
 * Converts text between code page 437 bytes and UTF-8 through one 256-entry table of Unicode
 * values. Going out, each byte indexes glyph strings encoded once at first use; coming in, UTF-8
 * is decoded to a character and looked up in a reverse map built from the same table. The two
 * directions treat controls differently: outward they become glyphs, inward ASCII controls pass
 * through unchanged.
 */
#include "common/platform/cp437.h"

#include <array>
#include <unordered_map>

namespace platform {
namespace {

constexpr std::array<char32_t, 256> kGlyphs = {
#include "common/platform/cp437_table.inc"
};

// The lead byte carries the length mark and the top bits, each following byte six more: 0x03B2
// becomes 0xCE 0xB2.
std::string EncodeUtf8(char32_t ch) {
  std::string out;
  if (ch < 0x80) {
    out += static_cast<char>(ch);
  } else if (ch < 0x800) {
    out += static_cast<char>(0xC0 | (ch >> 6));
    out += static_cast<char>(0x80 | (ch & 0x3F));
  } else if (ch < 0x10000) {
    out += static_cast<char>(0xE0 | (ch >> 12));
    out += static_cast<char>(0x80 | ((ch >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (ch & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (ch >> 18));
    out += static_cast<char>(0x80 | ((ch >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((ch >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (ch & 0x3F));
  }
  return out;
}

// Built on the first call and kept from then on, so the views Cp437Glyph hands out stay valid
// after it returns.
const std::array<std::string, 256>& GlyphTexts() {
  static const std::array<std::string, 256> texts = [] {
    std::array<std::string, 256> t;
    for (std::size_t i = 0; i < 256; ++i) t[i] = EncodeUtf8(kGlyphs[i]);
    return t;
  }();
  return texts;
}

const std::unordered_map<char32_t, std::uint8_t>& ReverseTable() {
  static const std::unordered_map<char32_t, std::uint8_t> table = [] {
    std::unordered_map<char32_t, std::uint8_t> t;
    // Starting at 1 keeps byte 0 from ever being the answer for a character. With emplace the
    // lowest code wins if a glyph occurs twice, while the assignments below overwrite.
    for (std::size_t i = 1; i < 256; ++i) t.emplace(kGlyphs[i], static_cast<std::uint8_t>(i));
    t[0x03B2] = 0xE1;  // Greek beta, often typed for the sharp s glyph
    t[0x2211] = 0xE4;  // n-ary summation for the capital sigma glyph
    t[0x00B5] = 0xE6;
    t[0x03BC] = 0xE6;  // Greek mu
    t[0x2126] = 0xEA;  // ohm sign
    t[0x2205] = 0xED;  // empty set for the phi glyph
    t[0x2208] = 0xEE;  // element-of for the epsilon glyph
    return t;
  }();
  return table;
}

}  // namespace

std::string_view Cp437Glyph(std::uint8_t code) { return GlyphTexts()[code]; }

char32_t Cp437Char(std::uint8_t code) { return kGlyphs[code]; }

std::string Cp437ToUtf8(std::string_view text) {
  // 0x7F and the controls are not plain, so a line feed inside the text comes out as a glyph;
  // WriteLine therefore emits its line end separately.
  auto plain = [](char c) { return static_cast<std::uint8_t>(c) >= 0x20 && static_cast<std::uint8_t>(c) < 0x7F; };
  // Printable ASCII is its own UTF-8: a name made of it is copied whole.
  std::size_t same = 0;
  while (same < text.size() && plain(text[same])) ++same;
  std::string out(text.substr(0, same));
  if (same == text.size()) return out;
  out.reserve(text.size());
  for (char c : text.substr(same)) {
    if (plain(c))
      out += c;
    else
      out += GlyphTexts()[static_cast<std::uint8_t>(c)];
  }
  return out;
}

std::uint8_t Cp437FromChar(char32_t ch) {
  if (ch < 0x80) return static_cast<std::uint8_t>(ch);
  auto& table = ReverseTable();
  auto it = table.find(ch);
  return it == table.end() ? static_cast<std::uint8_t>('?') : it->second;
}

std::string Utf8ToCp437(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  std::size_t i = 0;
  while (i < text.size()) {
    auto b = static_cast<std::uint8_t>(text[i]);
    if (b < 0x80) {
      out += static_cast<char>(b);
      ++i;
      continue;
    }
    std::size_t len = b >= 0xF0 && b < 0xF8 ? 4 : b >= 0xE0 ? 3 : b >= 0xC0 ? 2 : 0;
    char32_t ch = len == 4 ? (b & 0x07u) : len == 3 ? (b & 0x0Fu) : (b & 0x1Fu);
    // A sequence cut off by the end of the text is invalid, which also keeps the loop below from
    // reading past it.
    bool valid = len != 0 && i + len <= text.size();
    for (std::size_t k = 1; valid && k < len; ++k) {
      auto cb = static_cast<std::uint8_t>(text[i + k]);
      if ((cb & 0xC0) != 0x80)
        valid = false;
      else
        ch = (ch << 6) | (cb & 0x3Fu);
    }
    if (!valid) {
      out += '?';
      // Only the one byte is passed over, so what follows is looked at afresh: 0xC3 0x41 gives
      // "?A".
      ++i;
      continue;
    }
    out += static_cast<char>(Cp437FromChar(ch));
    i += len;
  }
  return out;
}

}  // namespace platform
