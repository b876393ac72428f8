// Numbers typed as text: Turbo Pascal's Val on a signed whole number.
#pragma once

#include <cstdint>
#include <limits>
#include <optional>
#include <string_view>

namespace common {

// A signed decimal number that is the whole text: an optional "+" or "-",
// then digits (none reads as 0, as Val reads "" and "-"), blanks before it
// allowed only with `leadingBlanks`. Empty when anything else is in the
// text, or the number lies outside [min, max].
std::optional<std::int32_t> SignedDecimal(std::string_view text, bool leadingBlanks,
                                          std::int32_t min = std::numeric_limits<std::int32_t>::min(),
                                          std::int32_t max = std::numeric_limits<std::int32_t>::max());

}  // namespace common
