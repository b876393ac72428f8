/*
 * Turns help text into fixed-size page records in one pass over its lines: each line is
 * classified, converted to code page 437, checked and added to the newest page. Only after the
 * last line are the pages written out as bytes. The first rule broken ends the work with a message
 * in error while bytes is still empty and pages still 0, so a caller looks at error first.
 */
#include "helpc/help_source.h"

#include <charconv>

#include "common/platform/cp437.h"

namespace helpc {
namespace {

constexpr std::size_t kLines = 10;
constexpr std::size_t kWidth = 40;

struct Page {
  std::vector<std::string> lines;  // code page 437
};

std::string Where(int lineNo, std::string_view what) { return "line " + std::to_string(lineNo) + ": " + std::string(what); }

// UTF-8 to code page 437, refusing what has no code page 437 form
// (the conversion gives "?" for it).
bool ToCp437(std::string_view utf8, std::string& out) {
  out = platform::Utf8ToCp437(utf8);
  // A "?" typed in the source comes through as itself, so its presence alone proves nothing and
  // the counts are compared: "a?" gives 1 and 1, but with an unmappable character beside it the
  // output has more than the source.
  std::size_t marks = 0;
  for (char c : utf8) marks += c == '?';
  std::size_t got = 0;
  for (char c : out) got += c == '?';
  return marks == got;
}

void Emit(const Page& page, std::vector<std::uint8_t>& bytes) {
  for (std::size_t i = 0; i < kLines; ++i) {
    std::string line = i < page.lines.size() ? page.lines[i] : std::string();
    bytes.push_back(static_cast<std::uint8_t>(line.size()));
    for (std::size_t c = 0; c < kWidth; ++c)
      bytes.push_back(c < line.size() ? static_cast<std::uint8_t>(line[c]) : std::uint8_t{0});
  }
}

}  // namespace

Compiled CompileHelp(std::string_view text) {
  Compiled result;
  std::vector<Page> pages;
  int lineNo = 0;
  while (!text.empty()) {
    std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    // Without a final newline the last line takes all that is left, and the emptied text ends the
    // loop.
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    ++lineNo;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (!line.empty() && line.front() == '#') continue;
    if (line.starts_with("@page")) {
      std::string_view rest = line.substr(5);
      while (!rest.empty() && rest.front() == ' ') rest.remove_prefix(1);
      int number = -1;
      auto [ptr, ec] = std::from_chars(rest.data(), rest.data() + rest.size(), number);
      // The number must equal the count of pages begun so far, so numbers run 0, 1, 2 without gap
      // or repeat; whatever follows the digits is not looked at.
      if (ec != std::errc() || number != static_cast<int>(pages.size())) {
        result.error = Where(lineNo, "expected @page " + std::to_string(pages.size()));
        return result;
      }
      pages.emplace_back();
      continue;
    }
    if (pages.empty()) {
      if (line.find_first_not_of(' ') == std::string_view::npos) continue;
      result.error = Where(lineNo, "text before the first @page");
      return result;
    }
    if (line.find('\t') != std::string_view::npos) {
      result.error = Where(lineNo, "a tab: use blanks");
      return result;
    }
    std::string cp437;
    if (!ToCp437(line, cp437)) {
      result.error = Where(lineNo, "a character that code page 437 does not have");
      return result;
    }
    // Measured after the conversion, since an accented letter takes two bytes in UTF-8 but one
    // here.
    if (cp437.size() > kWidth) {
      result.error = Where(lineNo, "longer than 40 characters");
      return result;
    }
    Page& page = pages.back();
    page.lines.push_back(cp437);
    // Blank lines count only when text follows them on the same page.
    std::size_t used = page.lines.size();
    while (used > 0 && page.lines[used - 1].find_first_not_of(' ') == std::string::npos) --used;
    // Ten lines of text with blank ones after them pass; text on the twelfth line makes used 12
    // and fails, even if the eleventh is blank.
    if (used > kLines) {
      result.error = Where(lineNo, "more than ten lines on the page");
      return result;
    }
  }
  // Comes before Emit so that a closing line of three blanks is stored with length 0, not 3. Blank
  // lines between texts stay.
  for (Page& page : pages) {
    while (!page.lines.empty() && page.lines.back().find_first_not_of(' ') == std::string::npos) page.lines.pop_back();
    Emit(page, result.bytes);
  }
  result.pages = static_cast<int>(pages.size());
  return result;
}

}  // namespace helpc
