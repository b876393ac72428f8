// How the export turns values into text: labels, section headings and the
// value renderings every section uses. They add to a line in place, so a
// line is built without a text per field.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "common/sysconfig.h"

namespace scrivane {

// The export's text: whole lines, each ended with CR LF. The sections are
// appended to the export's write buffer itself, so that no line is a text
// of its own.
using Text = std::string;
inline constexpr std::string_view kLineEnd = "\r\n";

// A line begun at the end of a text. The statement that begins it appends
// the value to `text`; CR LF ends the line when the LineEnd goes, at the
// end of that statement.
struct LineEnd {
  explicit LineEnd(std::string& line) : text(line) {}
  LineEnd(const LineEnd&) = delete;
  LineEnd& operator=(const LineEnd&) = delete;
  ~LineEnd() { text += kLineEnd; }
  std::string& text;
};

// A whole line.
void AppendLine(Text& out, std::string_view line);

// A 29-character label: the name, dots up to column 27, ": ".
void AppendLabel(std::string& line, std::string_view name);
// The label on its own, for the bit lists that begin with it.
std::string Label(std::string_view name);
// A numbered label: the prefix, the number in two columns, then as Label.
void AppendLabel(std::string& line, std::string_view prefix, unsigned number);

// A line begun with the label, for the value to be appended to.
[[nodiscard]] LineEnd NewLine(Text& out, std::string_view name);
[[nodiscard]] LineEnd NewLine(Text& out, std::string_view prefix, unsigned number);

// The five heading lines of a section around its 34-character title line.
void AppendHeading(Text& out, std::string_view titleLine);

void AppendNumber(std::string& line, std::uint32_t value);
void AppendSignedNumber(std::string& line, std::int32_t value);
// Right-aligned in `width` columns; wider values take the room they need.
void AppendPadded(std::string& line, std::string_view text, std::size_t width);
void AppendPaddedNumber(std::string& line, std::int64_t value, std::size_t width);
void AppendTwoColumn(std::string& line, std::uint32_t value);
void AppendTime(std::string& line, const sysconfig::TimeOfDay& time);
// One "*" per character of the text; the text itself is never written.
void AppendMasked(std::string& line, std::string_view text);
void AppendColourList(std::string& line, std::span<const std::uint8_t> colours);
void AppendAddress(std::string& line, const sysconfig::FidoAddress& address);

// One defined bit of a word bit set and the name written for it.
struct BitName {
  unsigned bit;
  std::string_view name;
};

// The label with the name of the first set bit, then a continuation line
// per further set bit; the label alone when no defined bit is set.
void AppendBitNames(Text& out, std::string_view label, std::uint16_t value, std::span<const BitName> names);

}  // namespace scrivane
