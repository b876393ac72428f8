#include "grabwise/alias_line.h"

namespace grabwise {

AliasLine ParseAliasLine(std::string_view line) {
  std::size_t blank = line.find(' ');
  if (blank == std::string_view::npos) return {line, line};
  std::string_view target = line.substr(blank + 1);
  std::size_t start = target.find_first_not_of(' ');
  target = start == std::string_view::npos ? std::string_view() : target.substr(start);
  return {line.substr(0, blank), target};
}

}  // namespace grabwise
