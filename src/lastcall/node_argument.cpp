/*
 * Turns the "#node" argument into the node number and the task extension used in file names, with
 * a strict decimal parser that the readers share.
 */
#include "call_state.h"

namespace lastcall {

std::int32_t DecimalValue(std::string_view text, bool leadingBlanks) {
  std::size_t i = 0;
  if (leadingBlanks)
    while (i < text.size() && text[i] == ' ') ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  if (i == text.size()) return 0;
  std::int32_t value = 0;
  for (; i < text.size(); ++i) {
    if (text[i] < '0' || text[i] > '9') return 0;
    value = value * 10 + (text[i] - '0');
  }
  return negative ? -value : value;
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
