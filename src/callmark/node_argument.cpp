/*
 * Turns the node argument into a task number and extension, using a decimal reader that gives 0
 * for unusable text.
 */
#include "callmark/node_argument.h"

#include "common/decimal.h"

namespace callmark {

std::int32_t DecimalValue(std::string_view text, bool leadingBlanks) {
  return common::SignedDecimal(text, leadingBlanks).value_or(0);
}

bool IsNodeArgument(std::string_view arg) { return !arg.empty() && arg[0] == '#'; }

std::string TaskOneNote(std::string_view arg) {
  return "callmark: the first argument \"" + std::string(arg) + "\" is not #node, so task 1 is taken";
}

void ParseNodeArgument(std::string_view arg, CallState& state) {
  if (!IsNodeArgument(arg)) return;
  // At most three characters after the # count, so "#1234" is node 123 and the padding length
  // below cannot go negative.
  std::string_view rest = arg.substr(0, 4).substr(1);
  state.NodeNumber = static_cast<std::int16_t>(DecimalValue(rest));
  if (state.NodeNumber == 1) {
    state.TaskExtension = "IM";
  } else {
    state.TaskExtension = std::string(3 - rest.size(), '0') + std::string(rest);
  }
}

}  // namespace callmark
