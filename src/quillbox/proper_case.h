// FMail's area names (all capitals) as folder titles.
#pragma once

#include <string>
#include <string_view>

namespace quillbox {

// A to Z lowered, then the first letter of each blank-separated word
// raised: ECHO_TEST 2 gives Echo_test 2, 4DOS TALK gives 4Dos Talk.
std::string ProperCase(std::string_view text);

}  // namespace quillbox
