// Builds test fixtures from raw bytes at documented offsets, independently
// of the code under test.
#pragma once

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

namespace testsupport {

struct Bytes {
  std::vector<std::uint8_t> data;

  Bytes() = default;
  explicit Bytes(std::size_t size, std::uint8_t fill = 0) : data(size, fill) {}

  std::size_t size() const { return data.size(); }
  void Grow(std::size_t end) {
    if (data.size() < end) data.resize(end, 0);
  }
  Bytes& U8(std::size_t at, std::uint8_t v) {
    Grow(at + 1);
    data[at] = v;
    return *this;
  }
  Bytes& U16(std::size_t at, std::uint16_t v) {
    Grow(at + 2);
    data[at] = static_cast<std::uint8_t>(v);
    data[at + 1] = static_cast<std::uint8_t>(v >> 8);
    return *this;
  }
  Bytes& U32(std::size_t at, std::uint32_t v) {
    Grow(at + 4);
    for (int i = 0; i < 4; ++i) data[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
    return *this;
  }
  // Characters as they stand, no terminator.
  Bytes& Raw(std::size_t at, std::string_view s) {
    Grow(at + s.size());
    if (s.empty()) return *this;
    std::memcpy(data.data() + at, s.data(), s.size());
    return *this;
  }
  // A zero-terminated text in a field of `field` bytes (terminator only
  // when it fits); the rest of the field is left as it is.
  Bytes& Z(std::size_t at, std::string_view s, std::size_t field) {
    Grow(at + field);
    std::size_t n = s.size() < field ? s.size() : field;
    if (n > 0) std::memcpy(data.data() + at, s.data(), n);
    if (n < field) data[at + n] = 0;
    return *this;
  }
  // A length byte followed by the characters.
  Bytes& P(std::size_t at, std::string_view s) {
    U8(at, static_cast<std::uint8_t>(s.size()));
    return Raw(at + 1, s);
  }
  Bytes& Fill(std::size_t at, std::size_t count, std::uint8_t v) {
    Grow(at + count);
    std::memset(data.data() + at, v, count);
    return *this;
  }
  Bytes& Append(const Bytes& other) {
    data.insert(data.end(), other.data.begin(), other.data.end());
    return *this;
  }
  std::string Str() const { return std::string(data.begin(), data.end()); }
};

inline void WriteFile(const std::filesystem::path& path, const Bytes& b) {
  std::filesystem::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(b.data.data()), static_cast<std::streamsize>(b.data.size()));
}

inline void WriteFile(const std::filesystem::path& path, std::string_view text) {
  std::filesystem::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(text.data(), static_cast<std::streamsize>(text.size()));
}

inline std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace testsupport
