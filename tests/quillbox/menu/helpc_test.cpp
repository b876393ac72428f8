// The help compiler, and the help file the build makes from help/.
#include "helpc/help_source.h"

#include <gtest/gtest.h>

#include "bytes/byte_writer.h"
#include "quillbox/menu/help_viewer.h"

namespace {

using testsupport::Bytes;

// Compiles help text into pages of ten 41-byte lines and compares the bytes with pages built by
// Line and Page. Text that cannot be stored is refused with the number of its source line. The
// last test ties the compiler to the viewer: the built help file must decode into the expected
// headings and equal a fresh compilation of its source.
Bytes Line(std::string_view cp437) { return Bytes(41).P(0, cp437); }

Bytes Page(std::initializer_list<std::string_view> lines) {
  Bytes b;
  std::size_t n = 0;
  for (std::string_view l : lines) {
    b.Append(Line(l));
    ++n;
  }
  // Missing lines are stored as empty fields, so a page has 410 bytes however little text it
  // holds.
  for (; n < 10; ++n) b.Append(Line(""));
  return b;
}

TEST(HelpCompiler, PagesOfTenLengthPrefixedLines) {
  // Comments and blank lines before the first page vanish, while a blank line inside a page stays.
  // The second page has CRLF endings, which must not reach the text, and UTF-8 characters that
  // become single code page 437 bytes, 0xF9 and 0x82.
  helpc::Compiled help = helpc::CompileHelp(
      "# a comment\n"
      "\n"
      "@page 0 First\n"
      "TITLE\n"
      "\n"
      "  indented\n"
      "\n"
      "\n"
      "@page 1 Second\r\n"
      "one \xE2\x88\x99 caf\xC3\xA9\r\n" +
      std::string(40, 'w') + "\n");
  ASSERT_EQ(help.error, "");
  EXPECT_EQ(help.pages, 2);
  Bytes want = Page({"TITLE", "", "  indented"}).Append(Page({"one \xF9 caf\x82", std::string(40, 'w')}));
  EXPECT_EQ(std::string(help.bytes.begin(), help.bytes.end()), want.Str());
}

TEST(HelpCompiler, TextThatDoesNotFitIsRefusedWithItsLine) {
  struct Case {
    std::string text;
    std::string error;
  };
  std::string eleven = "@page 0\n";
  for (int i = 0; i < 11; ++i) eleven += "x\n";
  const Case cases[] = {
      {"@page 0\n" + std::string(41, 'x') + "\n", "line 2: longer than 40 characters"},
      {eleven, "line 12: more than ten lines on the page"},
      {"@page 1\n", "line 1: expected @page 0"},
      {"@page 0\n@page 0\n", "line 2: expected @page 1"},
      {"stray\n@page 0\n", "line 1: text before the first @page"},
      {"@page 0\n\tx\n", "line 2: a tab: use blanks"},
      {"@page 0\nprice \xE2\x82\xAC 5\n", "line 2: a character that code page 437 does not have"},
  };
  for (const Case& c : cases) EXPECT_EQ(helpc::CompileHelp(c.text).error, c.error) << c.text;
  // Blank lines after the tenth line are no error: they are dropped.
  std::string ten = "@page 0\n";
  for (int i = 0; i < 10; ++i) ten += "x\n";
  EXPECT_EQ(helpc::CompileHelp(ten + "\n\n").error, "");
}

TEST(ShippedHelp, TenPagesInTheOrderOfTheMenus) {
  std::string built = testsupport::ReadFile(SIDECAR_BUILT_HELP);
  // An assertion, because the loop below takes ten spans of 410 bytes from this string.
  ASSERT_EQ(built.size(), 10u * 410u);
  const char* titles[] = {"BULLETIN BOARDS", "MAIL TOSSERS", "HELP",  "REMOTE ACCESS", "SUPERBBS",
                          "QUICKBBS",        "GECHO",        "FMAIL", "ABOUT",         "PROGRAM HELP"};
  for (std::size_t p = 0; p < 10; ++p) {
    auto bytes = std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(built.data()) + p * 410, 410);
    quillbox::menu::HelpPage page = quillbox::menu::DecodeHelpPage(bytes);
    EXPECT_EQ(page[0], titles[p]) << p;
    int used = 0;
    for (const std::string& line : page) used += !line.empty();
    // A heading alone is not enough: at least three more lines must hold text.
    EXPECT_GE(used, 4) << p;
  }
  // The build's file is what the compiler makes of the text in help/.
  helpc::Compiled fromSource = helpc::CompileHelp(testsupport::ReadFile(SIDECAR_HELP_SOURCE));
  EXPECT_EQ(fromSource.error, "");
  EXPECT_EQ(std::string(fromSource.bytes.begin(), fromSource.bytes.end()), built);
}

}  // namespace
