// Inbound.HIS and Inbound.nnn: 102-byte records, each the date and time it
// was written, the call's details, the caller's name and location.
#include <cstdio>
#include <string>

#include "inspect/record_text.h"

namespace inspect {
namespace {

constexpr std::size_t kRecordSize = 102;

std::string DateTime(ByteSpan r) {
  // The values are printed as stored, with no check of their range. Six words of at most five
  // digits and six separators need 37 bytes with the terminator, so even damaged records fit.
  char text[48];
  std::snprintf(text, sizeof text, "%04u-%02u-%02u  %02u:%02u:%02u", Word(r, 0), Word(r, 2), Word(r, 4), Word(r, 6),
                Word(r, 8), Word(r, 10));
  return text;
}

std::string Row(std::size_t n, ByteSpan r) {
  // The two texts each start with a length byte: the caller at 20 with up to 30 characters, the
  // location at 51 with up to 38. The location ends before byte 90, and the 12 bytes after it are
  // not shown.
  return Number(static_cast<std::uint32_t>(n), 4) + "  " + Left(DateTime(r), 20) + "  " + Number(Word(r, 12), 4) +
         "  " + Number(Word(r, 14), 8) + "  " + Number(Word(r, 16), 8) + "  " + Number(Word(r, 18), 8) + "  " +
         Left(TrimZeros(PText(r, 20, 30)), 30) + "  " + TrimZeros(PText(r, 51, 38));
}

}  // namespace

std::string ShowHistory(std::string_view name, ByteSpan bytes) {
  const std::size_t records = bytes.size() / kRecordSize;
  const std::size_t partial = bytes.size() % kRecordSize;
  std::string out = Line(std::string(name) + ": " + Count(bytes.size(), "byte", "bytes") + ", " +
                         Count(records, "history record", "history records"));
  if (records > 0)
    out += Line("   #  Date        Time      Line  Detail A  Detail B  Detail C  " + Left("Caller", 30) +
                "  Location");
  // Each span handed to Row is a whole record, so its fixed offsets stay inside it.
  for (std::size_t i = 0; i < records; ++i) out += Line(Row(i + 1, bytes.subspan(i * kRecordSize, kRecordSize)));
  if (partial > 0)
    out += Line("  then a partial record of " + Count(partial, "byte", "bytes") + ", not shown");
  return out;
}

}  // namespace inspect
