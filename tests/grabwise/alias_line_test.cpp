/*
 * Feeds list lines to ParseAliasLine and compares the alias and the target it returns. The text
 * before the first space is the alias and the run of spaces after it is skipped; a line without a
 * space gives itself as both, and a tab does not split.
 */
#include "grabwise/alias_line.h"

#include <gtest/gtest.h>

namespace grabwise {
namespace {

TEST(AliasLine, SplitsAtTheFirstBlank) {
  struct Case {
    std::string_view line, alias, target;
  } cases[] = {
      {"FILES C:\\LISTS\\FILES.TXT", "FILES", "C:\\LISTS\\FILES.TXT"},
      {"FILES    C:\\LISTS\\FILES.TXT", "FILES", "C:\\LISTS\\FILES.TXT"},
      {"NEWS C:\\NEWS\\*.TXT trailing", "NEWS", "C:\\NEWS\\*.TXT trailing"},
      {"README.TXT", "README.TXT", "README.TXT"},
      {"FILES ", "FILES", ""},
      {"FILES   ", "FILES", ""},
      {" C:\\X.TXT", "", "C:\\X.TXT"},
      {"", "", ""},
      {"TAB\tC:\\X.TXT", "TAB\tC:\\X.TXT", "TAB\tC:\\X.TXT"},
  };
  for (const Case& c : cases) {
    AliasLine a = ParseAliasLine(c.line);
    EXPECT_EQ(a.Alias, c.alias) << c.line;
    EXPECT_EQ(a.Target, c.target) << c.line;
  }
}

}  // namespace
}  // namespace grabwise
