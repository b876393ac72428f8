/*
 * Checks the 122-byte folder record and the casing of names. A FolderRecord is filled through
 * SetPath, SetTitle and plain assignments, EncodeFolder turns it into bytes, and those are
 * compared with expected bytes at fixed offsets. IsPreservedFolder is tested from the other side,
 * on raw records built by hand.
 */
#include "quillbox/folder_record.h"

#include <gtest/gtest.h>

#include <string>

#include "bytes/byte_writer.h"
#include "quillbox/proper_case.h"

namespace {

using testsupport::Bytes;

// Built from the iterator range, so zero bytes inside the record stay in the string and are
// compared too.
std::string Str(const quillbox::FolderBytes& b) { return std::string(b.begin(), b.end()); }

TEST(FolderRecord, EncodesEveryFieldAtItsOffset) {
  quillbox::FolderRecord f;
  std::string path = "C:\\GE\\MAIL\\";
  quillbox::SetPath(f, std::span(reinterpret_cast<const std::uint8_t*>(path.data()), path.size()));
  quillbox::SetTitle(f, "Sysop Chat");
  f.AreaSelector = 2;
  f.Attributes = 0x98000026;
  f.AkaIndex = 5;
  f.Board = 0x1234;
  Bytes want(122);
  // The test sets neither 0xFFFFFFFF at 111 nor 1 at 115: an otherwise filled record must carry
  // them by default.
  want.Raw(0, path).Raw(65, "Sysop Chat").U8(106, 2).U32(107, 0x98000026).U32(111, 0xFFFFFFFF).U32(115, 1);
  want.U8(119, 5).U16(120, 0x1234);
  EXPECT_EQ(Str(quillbox::EncodeFolder(f)), want.Str());
}

TEST(FolderRecord, TitleIsCutAtFortyWithAZeroAfter) {
  quillbox::FolderRecord f;
  // Of 45 letters, 40 fill bytes 65 to 104; the rest must not spill into AreaSelector at 106.
  quillbox::SetTitle(f, std::string(45, 'T'));
  quillbox::FolderBytes b = quillbox::EncodeFolder(f);
  EXPECT_EQ(std::string(b.begin() + 65, b.begin() + 105), std::string(40, 'T'));
  EXPECT_EQ(b[105], 0);
}

TEST(FolderRecord, PathFieldIsCopiedAsItStandsAndEndsInZero) {
  quillbox::FolderRecord f;
  Bytes field(53, 0xAA);
  field.Z(0, "C:\\BAD\\", 53);
  quillbox::SetPath(f, field.data);
  quillbox::FolderBytes b = quillbox::EncodeFolder(f);
  EXPECT_EQ(std::string(b.begin(), b.begin() + 53), field.Str());
  EXPECT_EQ(std::string(b.begin() + 53, b.begin() + 65), std::string(12, '\0'));

  // The same record is used again, so the longer path must replace the first: 64 of its 70 bytes
  // stay, and byte 64 is zero, just before the title.
  Bytes longField(70, 'P');
  quillbox::SetPath(f, longField.data);
  b = quillbox::EncodeFolder(f);
  EXPECT_EQ(std::string(b.begin(), b.begin() + 64), std::string(64, 'P'));
  EXPECT_EQ(b[64], 0);
}

// A record of zeros is no folder; one byte not zero anywhere makes it one.
TEST(FolderRecord, PreservedFoldersLackTheReplacedBit) {
  // The deciding bit is 0x10000000: 0xEFFFFFFF has all others and is kept, 0x90000006 has it and
  // is not.
  struct Case {
    std::uint8_t fill;
    std::uint32_t attributes;
    int oneAt;  // where a byte 0x01 goes; -1: nowhere
    bool preserved;
  } cases[] = {{0x5A, 0x00000004, -1, true},  {0x5A, 0x80000006, -1, true},  {0x5A, 0xEFFFFFFF, -1, true},
               {0x5A, 0x00000000, -1, true},  {0x5A, 0x10000000, -1, false}, {0x5A, 0x90000006, -1, false},
               {0x5A, 0xFFFFFFFF, -1, false}, {0x00, 0x00000000, -1, false}, {0x00, 0x00000000, 0, true},
               {0x00, 0x00000000, 106, true}, {0x00, 0x00000000, 121, true}};
  for (const Case& c : cases) {
    Bytes b(122, c.fill);
    b.U32(107, c.attributes);
    if (c.oneAt >= 0) b.U8(static_cast<std::size_t>(c.oneAt), 0x01);
    std::span<const std::uint8_t, 122> record(b.data.data(), 122);
    EXPECT_EQ(quillbox::IsPreservedFolder(record), c.preserved)
        << std::hex << c.attributes << " fill " << int(c.fill) << " one at " << std::dec << c.oneAt;
  }
}

// Only a blank starts a new word, so the letter after "_" or "." is lowered. Digits and high bytes
// before a word's first letter are passed over: "4DOS" gives "4Dos".
TEST(ProperCase, FirstLetterOfEachWordRaised) {
  struct Case {
    std::string in, out;
  } cases[] = {
      {"ECHO_TEST 2", "Echo_test 2"},
      {"4DOS TALK", "4Dos Talk"},
      {"SYSOP.CHAT", "Sysop.chat"},
      {"RA_UTIL.SUPPORT", "Ra_util.support"},
      {"", ""},
      {"  TWO  BLANKS ", "  Two  Blanks "},
      {"already Mixed", "Already Mixed"},
      {"\x8E" "BC \x99X", "\x8E" "Bc \x99X"},  // code page 437 letters are left alone
      {"--- 123", "--- 123"},
  };
  for (const Case& c : cases) EXPECT_EQ(quillbox::ProperCase(c.in), c.out) << c.in;
}

}  // namespace
