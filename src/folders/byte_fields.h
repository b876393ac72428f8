// Fields of the BBS and tosser files, taken from a byte span. Nothing here
// reads past the span: a field that lies beyond it reads as zero or empty.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace folders {

using ByteSpan = std::span<const std::uint8_t>;

inline std::uint8_t ByteAt(ByteSpan b, std::size_t at) { return at < b.size() ? b[at] : 0; }

inline std::uint16_t WordAt(ByteSpan b, std::size_t at) {
  return static_cast<std::uint16_t>(ByteAt(b, at) | (ByteAt(b, at + 1) << 8));
}

inline std::uint32_t LongAt(ByteSpan b, std::size_t at) {
  return static_cast<std::uint32_t>(ByteAt(b, at)) | (static_cast<std::uint32_t>(ByteAt(b, at + 1)) << 8) |
         (static_cast<std::uint32_t>(ByteAt(b, at + 2)) << 16) | (static_cast<std::uint32_t>(ByteAt(b, at + 3)) << 24);
}

// The bytes of a field of `size` bytes at `at`, cut where the span ends.
inline ByteSpan FieldAt(ByteSpan b, std::size_t at, std::size_t size) {
  if (at >= b.size()) return {};
  return b.subspan(at, size < b.size() - at ? size : b.size() - at);
}

// A zero-terminated text in a field of `size` bytes; all of them when no
// zero byte comes.
inline std::string ZTextAt(ByteSpan b, std::size_t at, std::size_t size) {
  std::string text;
  for (std::uint8_t c : FieldAt(b, at, size)) {
    if (c == 0) break;
    text.push_back(static_cast<char>(c));
  }
  return text;
}

// A length-prefixed text with room for `capacity` characters: a length byte
// larger than the field is cut at the field.
inline std::string PTextAt(ByteSpan b, std::size_t at, std::size_t capacity) {
  std::size_t length = ByteAt(b, at);
  if (length > capacity) length = capacity;
  ByteSpan chars = FieldAt(b, at + 1, length);
  return std::string(chars.begin(), chars.end());
}

}  // namespace folders
