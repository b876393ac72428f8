// A file beside a BBS's area file that holds one record for each area
// record, with a bit that marks an area kept in a message base the
// mailer's folders here do not describe. EleBBS keeps such a file,
// MESSAGES.ELE, beside Messages.RA: bit 0x04 of its attribute byte marks
// a Squish area.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "quillbox/byte_fields.h"
#include "quillbox/converters.h"

namespace quillbox {

struct AreaMarks {
  std::string_view fileName;
  std::uint32_t recordSize;
  std::size_t attributeAt;
  std::uint8_t bit;
};

// Whether one record of the marks file marks its area.
bool IsMarkedArea(const AreaMarks& marks, ByteSpan record);

// The marks of the `areaRecords` area records, in order, read from the
// marks file in `dir` (found without regard to case, only read) before
// Folder.Cfg is touched. Empty when there is no such file, or when it does
// not hold exactly one record for each area record. A file that is there
// but cannot be opened or read fails: "Error reading " + dir + name + ".".
Failure ReadAreaMarks(const AreaMarks& marks, const std::string& dir, std::uint64_t areaRecords,
                      std::vector<bool>& marked);

}  // namespace quillbox
