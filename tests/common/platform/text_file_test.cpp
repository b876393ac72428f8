#include "common/platform/text_file.h"

#include <gtest/gtest.h>

#include <vector>

#include "bytes/byte_writer.h"
#include "support/temp_dir.h"

namespace {

using testsupport::TempDir;

std::vector<std::string> ReadAll(const std::string& path, std::size_t capacity = 255) {
  platform::TextFile t;
  EXPECT_EQ(platform::OpenText(t, path), 0);
  std::vector<std::string> lines;
  std::string line;
  while (platform::ReadLineOrHalt(t, line, capacity)) lines.push_back(line);
  platform::CloseTextOrHalt(t);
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
    testsupport::WriteFile(dir / "t.txt", std::string_view(c.bytes));
    EXPECT_EQ(ReadAll(dir.str() + "/t.txt"), c.lines) << c.bytes;
  }
}

TEST(TextFile, LineKeepsItsFirstCharactersUpToCapacity) {
  TempDir dir;
  testsupport::WriteFile(dir / "t.txt", std::string_view("abcdefghij\r\nxy\r\n"));
  EXPECT_EQ(ReadAll(dir.str() + "/t.txt", 4), (std::vector<std::string>{"abcd", "xy"}));
}

// A line end may fall anywhere against the reader's steps and the file's
// reads (128 KiB): at their edges, a CR LF still counts as one end, and a
// long line is kept up to the capacity asked for.
TEST(TextFile, LineEndsAtEveryEdgeOfTheReads) {
  TempDir dir;
  const std::size_t kBuffer = 128 * 1024;
  struct End {
    std::string text;
    bool endsFile;
  } ends[] = {{"\r\n", false}, {"\n", false}, {"\r", false}, {"\x1A", true}};
  for (std::size_t length : {std::size_t{0}, std::size_t{1}, std::size_t{255}, std::size_t{256}, std::size_t{510},
                             std::size_t{511}, std::size_t{512}, std::size_t{513}, std::size_t{1024}, kBuffer - 2,
                             kBuffer - 1, kBuffer, kBuffer + 1, 2 * kBuffer - 1}) {
    for (const End& end : ends) {
      std::string first(length, 'a');
      for (std::size_t i = 0; i < length; i += 97) first[i] = static_cast<char>('b' + i % 20);
      testsupport::WriteFile(dir / "t.txt", first + end.text + "next\r\nlast");
      const std::string at = std::to_string(length) + " " + std::to_string(end.text[0]);
      std::vector<std::string> whole{first};
      std::vector<std::string> cut{first.substr(0, 255)};
      if (end.endsFile && length == 0) {  // a Ctrl-Z first: no line at all
        whole.clear();
        cut.clear();
      }
      if (!end.endsFile) {
        for (auto* lines : {&whole, &cut}) {
          lines->push_back("next");
          lines->push_back("last");
        }
      }
      EXPECT_EQ(ReadAll(dir.str() + "/t.txt", 3 * kBuffer), whole) << at;
      EXPECT_EQ(ReadAll(dir.str() + "/t.txt", 255), cut) << at;
    }
  }
}

// A Ctrl-Z after many lines, in a later read of the file, still ends it,
// also when it comes right after a line end.
TEST(TextFile, ACtrlZFarIntoTheFileEndsIt) {
  TempDir dir;
  for (std::size_t lines : {std::size_t{4369}, std::size_t{4370}, std::size_t{10000}}) {  // 30 bytes a line
    for (const char* tail : {"\x1A", "tail\x1A", "\x1A\r\nafter\r\n"}) {
      std::string text;
      std::vector<std::string> want;
      for (std::size_t i = 0; i < lines; ++i) {
        std::string line = "line " + std::to_string(100000 + i) + std::string(17, '.');
        text += line + "\r\n";
        want.push_back(line);
      }
      text += tail;
      if (tail[0] != '\x1A') want.push_back("tail");
      testsupport::WriteFile(dir / "t.txt", text);
      EXPECT_EQ(ReadAll(dir.str() + "/t.txt"), want) << lines << " " << tail;
    }
  }
}

TEST(TextFile, EofIsTrueAtTheEndAndAtCtrlZ) {
  TempDir dir;
  testsupport::WriteFile(dir / "t.txt", std::string_view("a\r\n\x1A"));
  platform::TextFile t;
  ASSERT_EQ(platform::OpenText(t, dir.str() + "/t.txt"), 0);
  EXPECT_FALSE(platform::TextEofOrHalt(t));
  std::string line;
  EXPECT_TRUE(platform::ReadLineOrHalt(t, line));
  EXPECT_TRUE(platform::TextEofOrHalt(t));
  EXPECT_FALSE(platform::ReadLineOrHalt(t, line));
}

TEST(TextFile, WrittenLinesEndInCrLfAndBytesStayAsGiven) {
  TempDir dir;
  platform::TextFile t;
  ASSERT_EQ(platform::CreateText(t, dir.str() + "/out.txt"), 0);
  platform::WriteLineOrHalt(t, "K\x94ln");
  platform::WriteTextOrHalt(t, "no end");
  platform::CloseTextOrHalt(t);
  EXPECT_EQ(testsupport::ReadFile(dir / "OUT.TXT"), "K\x94ln\r\nno end");
}

TEST(TextFile, BesideIsCommittedWhole) {
  TempDir dir;
  testsupport::WriteFile(dir / "IntrMail.TCF", std::string_view("old\r\n"));
  platform::TextFile t;
  ASSERT_EQ(platform::CreateTextBeside(t, dir.str() + "/IntrMail.TCF"), 0);
  for (int i = 0; i < 20000; ++i) platform::WriteLineOrHalt(t, "a line of the export");
  EXPECT_EQ(testsupport::ReadFile(dir / "IntrMail.TCF"), "old\r\n");
  ASSERT_EQ(platform::CommitText(t), 0);
  EXPECT_EQ(testsupport::ReadFile(dir / "IntrMail.TCF").size(), 20000u * 22u);
}

}  // namespace
