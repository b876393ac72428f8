#include "common/program_summary.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

constexpr common::ProgramSummary kSummary = {
    .name = "tool",
    .purpose = "does one thing",
    .synopsis = "  tool arg\n",
    .details = "  arg   the thing\n",
    .environment = {},
    .exitCodes = "  0     done\n",
};

TEST(ProgramSummary, HelpHasTheSectionsGivenAndVersionNamesTheSuite) {
  EXPECT_EQ(common::HelpText(kSummary),
            "tool - does one thing\n"
            "\nUsage:\n  tool arg\n"
            "\nArguments:\n  arg   the thing\n"
            "\nExit codes:\n  0     done\n"
            "\nSee the manual page: man tool\n");
  EXPECT_EQ(common::VersionText(kSummary), "tool (Sidecar) 0.90\n");
}

TEST(ProgramSummary, OnlyAnInfoOptionAsTheSoleArgumentIsTaken) {
  struct Case {
    std::vector<const char*> args;
    const char* answer;  // "help", "version" or nullptr: the program's own
  } cases[] = {
      {{"tool", "--help"}, "help"},         {{"tool", "-h"}, "help"},
      {{"tool", "--version"}, "version"},   {{"tool"}, nullptr},
      {{"tool", "--help", "x"}, nullptr},   {{"tool", "x", "--help"}, nullptr},
      {{"tool", "--HELP"}, nullptr},        {{"tool", "-help"}, nullptr},
      {{"tool", "--version="}, nullptr},    {{"tool", "-V"}, nullptr},
      {{"tool", "#1"}, nullptr},            {{"tool", ""}, nullptr},
  };
  for (const Case& c : cases) {
    const std::optional<std::string> got = common::InfoRequested(static_cast<int>(c.args.size()), c.args.data(), kSummary);
    std::string what = c.args.size() > 1 ? c.args[1] : "(none)";
    if (c.answer == nullptr) {
      EXPECT_FALSE(got.has_value()) << what;
    } else {
      ASSERT_TRUE(got.has_value()) << what;
      EXPECT_EQ(*got, std::string(c.answer) == "help" ? common::HelpText(kSummary) : common::VersionText(kSummary)) << what;
    }
  }
}

}  // namespace
