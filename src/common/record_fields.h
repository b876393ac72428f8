// Fields of the mailer's, BBSes' and tossers' record files, read from
// bytes little-endian. Nothing here reads past what it is given: a field
// beyond the bytes reads as zero, or as empty text.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <string_view>

namespace record {

using ByteSpan = std::span<const std::uint8_t>;

// A text field of N bytes ending at its first zero byte, or filling all N.
template <std::size_t N>
struct ZField {
  std::array<std::uint8_t, N> bytes{};
  std::string Text() const { return std::string(View()); }
  // The text in place, up to the first zero; valid while the field is.
  std::string_view View() const {
    std::size_t n = 0;
    while (n < N && bytes[n] != 0) ++n;
    return std::string_view(reinterpret_cast<const char*>(bytes.data()), n);
  }
};

// A time of day in two bytes: the hour, then the minute.
struct TimeOfDay {
  std::uint8_t hour = 0;
  std::uint8_t minute = 0;
};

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
  std::size_t length = std::min<std::size_t>(ByteAt(b, at), capacity);
  ByteSpan chars = FieldAt(b, at + 1, length);
  return std::string(chars.begin(), chars.end());
}

// A record of a fixed size copied whole, so that the bytes a short file
// lacks read as zero and the fields can be taken by their offsets.
template <std::size_t Size>
struct Fixed {
  std::array<std::uint8_t, Size> b{};

  explicit Fixed(ByteSpan bytes) {
    std::size_t n = std::min(bytes.size(), Size);
    if (n > 0) std::memcpy(b.data(), bytes.data(), n);
  }
  std::uint8_t U8(std::size_t at) const { return b[at]; }
  std::uint16_t U16(std::size_t at) const { return WordAt(b, at); }
  std::int32_t I32(std::size_t at) const { return static_cast<std::int32_t>(LongAt(b, at)); }
  TimeOfDay Time(std::size_t at) const { return TimeOfDay{b[at], b[at + 1]}; }
  template <std::size_t N>
  ZField<N> Z(std::size_t at) const {
    ZField<N> f;
    std::memcpy(f.bytes.data(), b.data() + at, std::min(N, Size - std::min(at, Size)));
    return f;
  }
  template <std::size_t N>
  std::array<std::uint8_t, N> Bytes(std::size_t at) const {
    std::array<std::uint8_t, N> a{};
    std::memcpy(a.data(), b.data() + at, std::min(N, Size - std::min(at, Size)));
    return a;
  }
};

}  // namespace record
