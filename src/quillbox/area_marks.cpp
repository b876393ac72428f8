#include "quillbox/area_marks.h"

#include "common/platform/dos_error.h"
#include "common/platform/dos_file.h"

namespace quillbox {

bool IsMarkedArea(const AreaMarks& marks, ByteSpan record) {
  return (ByteAt(record, marks.attributeAt) & marks.bit) != 0;
}

Failure ReadAreaMarks(const AreaMarks& marks, const std::string& dir, std::uint64_t areaRecords,
                      std::vector<bool>& marked) {
  marked.clear();
  const std::string path = dir + std::string(marks.fileName);
  const std::string failure = "Error reading " + path + ".";
  platform::DosFile file;
  const int err = platform::OpenFile(file, path, 1, platform::kModeReadOnly);
  if (err == platform::kFileNotFound || err == platform::kPathNotFound) return std::nullopt;
  if (err != platform::kOk) return failure;
  // Another count of records says nothing about which record is whose.
  if (platform::FileSizeOrHalt(file) != areaRecords * marks.recordSize) return std::nullopt;
  std::vector<std::uint8_t> record(marks.recordSize);
  std::vector<bool> read;
  read.reserve(areaRecords);
  for (std::uint64_t i = 0; i < areaRecords; ++i) {
    bool whole = false;
    if (platform::ReadOrError(file, record, whole) != platform::kOk || !whole) return failure;
    read.push_back(IsMarkedArea(marks, record));
  }
  platform::CloseOrHalt(file);
  marked = std::move(read);
  return std::nullopt;
}

}  // namespace quillbox
