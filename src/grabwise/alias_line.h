// One line of the request alias list: "ALIAS target".
#pragma once

#include <string_view>

namespace grabwise {

struct AliasLine {
  std::string_view Alias;   // the text before the first blank
  std::string_view Target;  // after that blank, leading blanks removed
};

// A line without a blank is both its own alias and its own target.
AliasLine ParseAliasLine(std::string_view line);

}  // namespace grabwise
