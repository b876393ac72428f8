// How the export turns values into text: labels, section headings and the
// value renderings every section uses.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "sysconfig.h"

namespace configexport {

// The lines of one part of the export, each without its line end.
using Lines = std::vector<std::string>;

// A 29-character label: the name, dots up to column 27, ": ".
std::string Label(std::string_view name);
// A numbered label: the prefix, the number in two columns, then as Label.
std::string Label(std::string_view prefix, unsigned number);

// The five heading lines of a section around its 34-character title line.
void AppendHeading(Lines& out, std::string_view titleLine);

std::string Number(std::uint32_t value);
std::string SignedNumber(std::int32_t value);
// Right-aligned in `width` columns; wider values take the room they need.
std::string PadLeft(std::string_view text, std::size_t width);
std::string TwoColumn(std::uint32_t value);
std::string Time(const sysconfig::TimeOfDay& time);
// One "*" per character of the text; the text itself is never written.
std::string Masked(std::string_view text);
std::string ColourList(std::span<const std::uint8_t> colours);
std::string Address(const sysconfig::FidoAddress& address);

// One defined bit of a word bit set and the name written for it.
struct BitName {
  unsigned bit;
  std::string_view name;
};

// The label with the name of the first set bit, then a continuation line
// per further set bit; the label alone when no defined bit is set.
void AppendBitNames(Lines& out, std::string_view label, std::uint16_t value, std::span<const BitName> names);

}  // namespace configexport
