// Writing Folder.Cfg: a new file beside it, renamed over it only when every
// folder is written, so a failed conversion leaves the old file as it was.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

#include "common/platform/dos_file.h"
#include "quillbox/byte_fields.h"
#include "quillbox/converters.h"
#include "quillbox/folder_record.h"

namespace quillbox {

// What one conversion writes: a folder for each record of its source, then
// its special folders, then (for a BBS) the folders start-up preserved.
struct FolderSource {
  std::string_view progress;  // shown once the new file is made
  platform::DosFile& file;    // the source, open for reading
  std::size_t recordSize;     // the bytes read for each record
  // The records lie in order, to the end of the file or up to maxRecords
  // (0: no limit), or each at one of `offsets` (bytes).
  std::uint64_t maxRecords = 0;
  std::optional<std::vector<std::uint32_t>> offsets{};
  // The folder of a record read whole, with its position (first record 1;
  // every record counts, left-out ones included); nothing leaves it out.
  std::function<std::optional<FolderRecord>(ByteSpan record, std::uint64_t position)> folderOf{};
  std::vector<FolderRecord> specials{};
  bool preserved = false;
  // Records of zero bytes give no folder, at any position: those in order
  // that lie in a hole of a sparse file are passed over unread.
  bool zerosGiveNoFolder = false;
};

// Writes the folders to a new file beside Folder.Cfg and renames it over
// Folder.Cfg. On a failure the new file is gone and Folder.Cfg untouched:
// "Unable to write <file>!" (no new file may be made, or Folder.Cfg may not
// be written), "Error reading <source or work file>.", "Error writing
// <file>." (and its reason on standard error). A record the source ends
// inside gives no folder: in order it ends the records, at an offset it is
// passed over.
Failure WriteFolderFile(const FolderSetup& setup, StatusLine& status, const FolderSource& source);

}  // namespace quillbox
