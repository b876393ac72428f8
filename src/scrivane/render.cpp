/*
 * Builds the export's lines by appending to a text the caller owns. NewLine writes a label and
 * returns a LineEnd; the caller appends the value to its `text`, and CR LF follows when that
 * temporary goes. Numbers pass through Decimal, and the padded forms add blanks in front of it.
 * AppendBitNames and AppendHeading end their lines themselves and need no LineEnd.
 */
#include "scrivane/render.h"

#include <charconv>

namespace scrivane {
namespace {

constexpr std::size_t kLabelDotsEnd = 27;  // dots run up to this column
constexpr std::size_t kHeadingWidth = 32;  // between the box's corners

// Code page 437 box-drawing characters of the section headings.
constexpr char kDoubleDownRight = '\xC9';
constexpr char kDoubleDownLeft = '\xBB';
constexpr char kDoubleUpRight = '\xC8';
constexpr char kDoubleUpLeft = '\xBC';
constexpr char kDoubleHorizontal = '\xCD';

// A number in decimal, in a buffer of its own on the stack.
struct Decimal {
  // Room for the longest 64-bit value, 20 characters with its sign. to_chars writes no closing
  // zero, hence `size`.
  char digits[24];
  std::size_t size;
  explicit Decimal(std::int64_t value) {
    size = static_cast<std::size_t>(std::to_chars(digits, digits + sizeof digits, value).ptr - digits);
  }
  std::string_view View() const { return std::string_view(digits, size); }
};

// The dots after a name begun at `start` of the line, up to column 27.
void EndLabel(std::string& line, std::size_t start) {
  // Measured from `start`, as `line` may be the whole export buffer. A 4-character name gets 23
  // dots; one of 27 or more gets none.
  const std::size_t length = line.size() - start;
  if (length < kLabelDotsEnd) line.append(kLabelDotsEnd - length, '.');
  line += ": ";
}

}  // namespace

void AppendLabel(std::string& line, std::string_view name) {
  const std::size_t start = line.size();
  line += name;
  EndLabel(line, start);
}

void AppendLabel(std::string& line, std::string_view prefix, unsigned number) {
  const std::size_t start = line.size();
  line += prefix;
  AppendTwoColumn(line, number);
  EndLabel(line, start);
}

std::string Label(std::string_view name) {
  std::string text;
  AppendLabel(text, name);
  return text;
}

void AppendLine(Text& out, std::string_view line) {
  out += line;
  out += kLineEnd;
}

LineEnd NewLine(Text& out, std::string_view name) {
  AppendLabel(out, name);
  // Returned without a copy, so CR LF is added once. Held in a named variable, it would come only
  // at the end of the scope.
  return LineEnd(out);
}

LineEnd NewLine(Text& out, std::string_view prefix, unsigned number) {
  AppendLabel(out, prefix, number);
  return LineEnd(out);
}

void AppendHeading(Text& out, std::string_view titleLine) {
  out += kLineEnd;
  out += kDoubleDownRight;
  out.append(kHeadingWidth, kDoubleHorizontal);
  out += kDoubleDownLeft;
  out += kLineEnd;
  AppendLine(out, titleLine);
  out += kDoubleUpRight;
  out.append(kHeadingWidth, kDoubleHorizontal);
  out += kDoubleUpLeft;
  out += kLineEnd;
  out += kLineEnd;
}

void AppendNumber(std::string& line, std::uint32_t value) { line += Decimal(value).View(); }
void AppendSignedNumber(std::string& line, std::int32_t value) { line += Decimal(value).View(); }

void AppendPadded(std::string& line, std::string_view text, std::size_t width) {
  if (text.size() < width) line.append(width - text.size(), ' ');
  line += text;
}

void AppendPaddedNumber(std::string& line, std::int64_t value, std::size_t width) {
  AppendPadded(line, Decimal(value).View(), width);
}

void AppendTwoColumn(std::string& line, std::uint32_t value) { AppendPaddedNumber(line, value, 2); }

// Both parts are filled with blanks, not zeros: 7 hours 5 minutes gives " 7: 5".
void AppendTime(std::string& line, const sysconfig::TimeOfDay& time) {
  AppendTwoColumn(line, time.hour);
  line += ':';
  AppendTwoColumn(line, time.minute);
}

void AppendMasked(std::string& line, std::string_view text) { line.append(text.size(), '*'); }

void AppendColourList(std::string& line, std::span<const std::uint8_t> colours) {
  for (std::size_t k = 0; k < colours.size(); ++k) {
    if (k > 0) line += ' ';
    AppendTwoColumn(line, colours[k]);
  }
}

void AppendAddress(std::string& line, const sysconfig::FidoAddress& address) {
  AppendNumber(line, address.zone);
  line += ':';
  AppendNumber(line, address.net);
  line += '/';
  AppendNumber(line, address.node);
  line += '.';
  AppendNumber(line, address.point);
}

void AppendBitNames(Text& out, std::string_view label, std::uint16_t value, std::span<const BitName> names) {
  bool first = true;
  for (const BitName& entry : names) {
    // Bits without an entry in `names` are passed over silently.
    if ((value & (1u << entry.bit)) == 0) continue;
    if (first) {
      out += label;
    } else {
      // Blanks as wide as the label's name and dots, so that further names line up under the
      // first.
      out.append(kLabelDotsEnd, ' ');
      out += ": ";
    }
    out += entry.name;
    out += kLineEnd;
    first = false;
  }
  if (first) AppendLine(out, label);
}

}  // namespace scrivane
