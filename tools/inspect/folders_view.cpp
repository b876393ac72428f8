// Folder.Cfg: 122-byte folder records, one table row each.
#include <string>

#include "inspect/record_text.h"

namespace inspect {
namespace {

constexpr std::size_t kRecordSize = 122;

std::string Row(std::size_t n, ByteSpan r) {
  // The path fills bytes 0 to 64, the title 65 to 105, and the board number is the last two bytes
  // of the 122. The path stands last in the row, so its varying length shifts no other column.
  return Number(static_cast<std::uint32_t>(n), 4) + "  " + Left(ZText(r, 65, 41), 41) + "  " +
         Number(Word(r, 120), 5) + "  " + Hex8(Long(r, 107)) + "  " + Number(r[119], 3) + "  " + ZText(r, 0, 65);
}

}  // namespace

std::string ShowFolders(std::string_view name, ByteSpan bytes) {
  const std::size_t records = bytes.size() / kRecordSize;
  // A file of 250 bytes gives two rows and 6 bytes left over, which are reported but not decoded.
  const std::size_t partial = bytes.size() % kRecordSize;
  std::string out = Line(std::string(name) + ": " + Count(bytes.size(), "byte", "bytes") + ", " +
                         Count(records, "folder", "folders"));
  if (records > 0) out += Line("   #  " + Left("Title", 41) + "  Board  Attributes  AKA  Path");
  for (std::size_t i = 0; i < records; ++i) out += Line(Row(i + 1, bytes.subspan(i * kRecordSize, kRecordSize)));
  if (partial > 0)
    out += Line("  then a partial record of " + Count(partial, "byte", "bytes") + ", not shown");
  return out;
}

}  // namespace inspect
