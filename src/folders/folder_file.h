// Writing Folder.Cfg: a new file beside it, renamed over it only when every
// folder is written, so a failed conversion leaves the old file as it was.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "folders/converters.h"
#include "folders/folder_record.h"
#include "platform/dos_file.h"

namespace folders {

struct FolderFileOutput {
  platform::DosFile file;
  std::string failure;  // the status line to show once an operation failed
  // Folders not yet written: they go to the file in blocks of up to 64 KiB.
  std::vector<std::uint8_t> pending;
  std::string writeFailure;  // "Error writing " + the folder file + "."
};

// Each operation returns false after a failure: the new file is then gone,
// Folder.Cfg is untouched, and `failure` holds the line to show.

// Creates the new file beside Folder.Cfg. An existing Folder.Cfg that may
// not be written is not replaced.
bool BeginFolderFile(FolderFileOutput& out, const FolderSetup& setup);
// Reads the next record of a source while the new file is open: true when
// a whole record came. A failing read fails the output with "Error reading
// " + the source's name + "." (check `out.failure` after a false).
bool ReadSource(FolderFileOutput& out, platform::DosFile& source, std::span<std::uint8_t> record);
bool WriteFolder(FolderFileOutput& out, const FolderSetup& setup, const FolderRecord& folder);
// The folders saved in the work file at start-up, in their order; nothing
// when there is no work file.
bool AppendPreservedFolders(FolderFileOutput& out, const FolderSetup& setup);
// Flushes the new file and renames it over Folder.Cfg.
bool EndFolderFile(FolderFileOutput& out, const FolderSetup& setup);

}  // namespace folders
