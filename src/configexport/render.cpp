/*
 * Builds the text pieces of the export: padded labels, boxed headings and rendered values. The
 * functions return strings or append to the caller's Lines and keep no state. Labels and the
 * continuation lines of bit names share one width, so values line up.
 */
#include "render.h"

namespace configexport {
namespace {

constexpr std::size_t kLabelDotsEnd = 27;  // dots run up to this column
constexpr std::size_t kHeadingWidth = 32;  // between the box's corners

// Code page 437 box-drawing characters of the section headings.
constexpr char kDoubleDownRight = '\xC9';
constexpr char kDoubleDownLeft = '\xBB';
constexpr char kDoubleUpRight = '\xC8';
constexpr char kDoubleUpLeft = '\xBC';
constexpr char kDoubleHorizontal = '\xCD';

}  // namespace

std::string Label(std::string_view name) {
  std::string label(name);
  // The test also guards the subtraction, which would wrap to a huge count for a name over 27
  // characters. "Log Level" has 9 characters and gets 18 dots; a longer name gets none and pushes
  // its value right.
  if (label.size() < kLabelDotsEnd) label.append(kLabelDotsEnd - label.size(), '.');
  label += ": ";
  return label;
}

std::string Label(std::string_view prefix, unsigned number) {
  return Label(std::string(prefix) + TwoColumn(number));
}

void AppendHeading(Lines& out, std::string_view titleLine) {
  std::string rule(kHeadingWidth, kDoubleHorizontal);
  out.emplace_back();
  out.push_back(kDoubleDownRight + rule + kDoubleDownLeft);
  out.emplace_back(titleLine);
  out.push_back(kDoubleUpRight + rule + kDoubleUpLeft);
  out.emplace_back();
}

// Byte fields widen to 32 bits on the way in, so 7 gives the digit "7" and not a character code.
std::string Number(std::uint32_t value) { return std::to_string(value); }

std::string SignedNumber(std::int32_t value) { return std::to_string(value); }

std::string PadLeft(std::string_view text, std::size_t width) {
  std::string padded;
  if (text.size() < width) padded.assign(width - text.size(), ' ');
  padded += text;
  return padded;
}

std::string TwoColumn(std::uint32_t value) { return PadLeft(Number(value), 2); }

// Both parts are padded with a space, not a zero: 9 and 5 give " 9: 5".
std::string Time(const sysconfig::TimeOfDay& time) { return TwoColumn(time.hour) + ":" + TwoColumn(time.minute); }

std::string Masked(std::string_view text) { return std::string(text.size(), '*'); }

std::string ColourList(std::span<const std::uint8_t> colours) {
  std::string list;
  for (std::size_t k = 0; k < colours.size(); ++k) {
    if (k > 0) list += ' ';
    list += TwoColumn(colours[k]);
  }
  return list;
}

std::string Address(const sysconfig::FidoAddress& address) {
  return Number(address.zone) + ":" + Number(address.net) + "/" + Number(address.node) + "." + Number(address.point);
}

void AppendBitNames(Lines& out, std::string_view label, std::uint16_t value, std::span<const BitName> names) {
  const std::string continuation = std::string(kLabelDotsEnd, ' ') + ": ";
  // Stays true until a defined bit is found, so it picks the label for the first name and tells
  // afterwards whether any was written. Set bits absent from the table are ignored.
  bool first = true;
  for (const BitName& entry : names) {
    if ((value & (1u << entry.bit)) == 0) continue;
    out.push_back((first ? std::string(label) : continuation) + std::string(entry.name));
    first = false;
  }
  if (first) out.emplace_back(label);
}

}  // namespace configexport
