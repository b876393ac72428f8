#include "common/decimal.h"

namespace common {

std::optional<std::int32_t> SignedDecimal(std::string_view text, bool leadingBlanks, std::int32_t min,
                                          std::int32_t max) {
  std::size_t i = 0;
  if (leadingBlanks)
    while (i < text.size() && text[i] == ' ') ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  // Past 2^32 no digit can bring the number back into range: stopping
  // there keeps the sum from wrapping.
  constexpr std::int64_t kBeyondAny = std::int64_t{1} << 32;
  std::int64_t value = 0;
  for (; i < text.size(); ++i) {
    if (text[i] < '0' || text[i] > '9') return std::nullopt;
    value = value * 10 + (text[i] - '0');
    if (value > kBeyondAny) return std::nullopt;
  }
  if (negative) value = -value;
  if (value < min || value > max) return std::nullopt;
  return static_cast<std::int32_t>(value);
}

}  // namespace common
