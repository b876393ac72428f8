#include "lastcall/node_argument.h"

#include "common/decimal.h"

namespace lastcall {

std::int32_t DecimalValue(std::string_view text, bool leadingBlanks) {
  return frame::SignedDecimal(text, leadingBlanks).value_or(0);
}

void ParseNodeArgument(std::string_view arg, CallState& state) {
  if (arg.empty() || arg[0] != '#') return;
  // At most three characters after the # count, so "#1234" is node 123, and "#5" gives node 5 with
  // extension 005. The cut also keeps the number of padding zeros below from going under 0.
  std::string_view rest = arg.substr(0, 4).substr(1);
  state.NodeNumber = static_cast<std::int16_t>(DecimalValue(rest));
  if (state.NodeNumber == 1) {
    state.TaskExtension = "IM";
  } else {
    state.TaskExtension = std::string(3 - rest.size(), '0') + std::string(rest);
  }
}

}  // namespace lastcall
