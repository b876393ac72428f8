// The help file from its text: pages of ten lines of 40 characters,
// each line a length byte and its characters, 410 bytes a page.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace helpc {

struct Compiled {
  std::vector<std::uint8_t> bytes;  // the help file
  std::string error;                // "line 12: ..." when the text is wrong
  int pages = 0;
};

// The text is UTF-8: "@page N name" starts page N (numbered from 0 in
// order), up to ten lines of at most 40 characters follow, lines that
// begin with "#" are comments, blank lines at a page's end are dropped.
// Characters are stored in code page 437; one without a code page 437
// form is an error, as is a tab.
Compiled CompileHelp(std::string_view text);

}  // namespace helpc
