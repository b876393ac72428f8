// The export's text split back into its lines, each without its CR LF.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace testsupport {

using Lines = std::vector<std::string>;

// A last line without its CR LF is marked, so that no test mistakes it for
// a whole line.
inline Lines SplitLines(std::string_view text) {
  Lines lines;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find("\r\n", start);
    if (end == std::string_view::npos) {
      lines.push_back(std::string(text.substr(start)) + "<no line end>");
      break;
    }
    lines.emplace_back(text.substr(start, end - start));
    start = end + 2;
  }
  return lines;
}

}  // namespace testsupport
