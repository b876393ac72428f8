/*
 * Checks line reading and writing on small files in a temporary folder. The reading tests write
 * raw bytes first and then open them as text; the writing tests go the other way and compare the
 * raw bytes. ReadAll bundles open, read until ReadLine returns false, and close, while the
 * end-of-file test makes these calls itself to look at the state between them.
 */
#include "platform/text_file.h"

#include <gtest/gtest.h>

#include <vector>

#include "support/byte_writer.h"
#include "support/temp_dir.h"

namespace {

using testsupport::TempDir;

std::vector<std::string> ReadAll(const std::string& path, std::size_t capacity = 255) {
  platform::TextFile t;
  EXPECT_EQ(platform::OpenText(t, path), 0);
  std::vector<std::string> lines;
  std::string line;
  while (platform::ReadLine(t, line, capacity)) lines.push_back(line);
  platform::CloseText(t);
  return lines;
}

TEST(TextFile, LineEndsOfEitherSystemReadAlike) {
  TempDir dir;
  struct Case {
    const char* bytes;
    std::vector<std::string> lines;
  } cases[] = {
      {"one\r\ntwo\r\n", {"one", "two"}},
      {"one\ntwo\n", {"one", "two"}},
      {"one\rtwo\r", {"one", "two"}},
      {"one\r\ntwo", {"one", "two"}},          // last line without an end
      {"one\n\nthree\n", {"one", "", "three"}},  // an empty line in the middle
      {"one\r\n\x1Atwo\r\n", {"one"}},          // Ctrl-Z ends the file
      {"one\x1A", {"one"}},
      {"", {}},
      {"\r\n", {""}},
  };
  for (const Case& c : cases) {
    // The view is built from a plain C string and so ends at the first zero byte; a case with a
    // zero inside would be cut short here.
    testsupport::WriteFile(dir / "t.txt", std::string_view(c.bytes));
    EXPECT_EQ(ReadAll(dir.str() + "/t.txt"), c.lines) << c.bytes;
  }
}

TEST(TextFile, LineKeepsItsFirstCharactersUpToCapacity) {
  TempDir dir;
  testsupport::WriteFile(dir / "t.txt", std::string_view("abcdefghij\r\nxy\r\n"));
  // The rest of a long line, "efghij", is dropped and does not come back as a line of its own: the
  // next read starts at "xy".
  EXPECT_EQ(ReadAll(dir.str() + "/t.txt", 4), (std::vector<std::string>{"abcd", "xy"}));
}

TEST(TextFile, EofIsTrueAtTheEndAndAtCtrlZ) {
  TempDir dir;
  testsupport::WriteFile(dir / "t.txt", std::string_view("a\r\n\x1A"));
  platform::TextFile t;
  ASSERT_EQ(platform::OpenText(t, dir.str() + "/t.txt"), 0);
  EXPECT_FALSE(platform::TextEof(t));
  std::string line;
  EXPECT_TRUE(platform::ReadLine(t, line));
  // One byte, the Ctrl-Z, is still unread here, yet the file already counts as ended.
  EXPECT_TRUE(platform::TextEof(t));
  EXPECT_FALSE(platform::ReadLine(t, line));
}

TEST(TextFile, WrittenLinesEndInCrLfAndBytesStayAsGiven) {
  TempDir dir;
  platform::TextFile t;
  ASSERT_EQ(platform::CreateText(t, dir.str() + "/out.txt"), 0);
  platform::WriteLine(t, "K\x94ln");
  platform::WriteText(t, "no end");
  platform::CloseText(t);
  EXPECT_EQ(testsupport::ReadFile(dir / "out.txt"), "K\x94ln\r\nno end");
}

TEST(TextFile, BesideIsCommittedWhole) {
  TempDir dir;
  testsupport::WriteFile(dir / "IntrMail.TCF", std::string_view("old\r\n"));
  platform::TextFile t;
  ASSERT_EQ(platform::CreateTextBeside(t, dir.str() + "/IntrMail.TCF"), 0);
  for (int i = 0; i < 20000; ++i) platform::WriteLine(t, "a line of the export");
  EXPECT_EQ(testsupport::ReadFile(dir / "IntrMail.TCF"), "old\r\n");
  ASSERT_EQ(platform::CommitText(t), 0);
  // Each line is 20 characters plus CR LF, 22 bytes, so the committed file holds 440000 bytes and
  // nothing of the old text.
  EXPECT_EQ(testsupport::ReadFile(dir / "IntrMail.TCF").size(), 20000u * 22u);
}

}  // namespace
