/*
 * Checks how a 59-byte Request.Cfg record is split into name, password and active byte, and how a
 * stored name loses its folder.
 */
#include "grabwise/request_entry.h"

#include <gtest/gtest.h>

#include "bytes/byte_writer.h"

namespace grabwise {
namespace {

using testsupport::Bytes;

TEST(RequestEntry, FieldsAtTheirOffsets) {
  // The filler behind each text would show up if reading went on past the closing zero.
  Bytes b(59, 0xEE);
  b.Z(0, "c:\\files\\private.zip", 41).Z(41, "secret", 17).U8(58, 1);
  RequestEntry e = ParseRequestEntry(b.data);
  EXPECT_EQ(e.ProtectedFile, "c:\\files\\private.zip");
  EXPECT_EQ(e.Password, "secret");
  EXPECT_EQ(e.Active, 1);
}

TEST(RequestEntry, FieldsWithoutTerminatorAreTakenWholeAndNoFurther) {
  Bytes b(59);
  // Both texts fill their fields, so one byte too many would bring a p into the name.
  b.Fill(0, 41, 'n').Fill(41, 17, 'p').U8(58, 0);
  RequestEntry e = ParseRequestEntry(b.data);
  EXPECT_EQ(e.ProtectedFile, std::string(41, 'n'));
  EXPECT_EQ(e.Password, std::string(17, 'p'));
  EXPECT_EQ(e.Active, 0);
}

// One byte short of a record; nothing is taken from it, not even the name.
TEST(RequestEntry, ShortRecordGivesAnEmptyEntry) {
  Bytes b(58, 'x');
  RequestEntry e = ParseRequestEntry(b.data);
  EXPECT_TRUE(e.ProtectedFile.empty());
  EXPECT_EQ(e.Active, 0);
}

// Only a backslash separates folders, so a name with forward slashes stays whole.
TEST(RequestEntry, ProtectedNameIsThePartAfterTheLastBackslash) {
  EXPECT_EQ(ProtectedName("c:\\files\\private.zip"), "private.zip");
  EXPECT_EQ(ProtectedName("private.zip"), "private.zip");
  EXPECT_EQ(ProtectedName("c:\\files\\"), "");
  EXPECT_EQ(ProtectedName("c:/files/private.zip"), "c:/files/private.zip");
}

}  // namespace
}  // namespace grabwise
