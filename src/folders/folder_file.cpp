#include "folders/folder_file.h"

#include "frame.h"
#include "platform/dos_error.h"
#include "platform/program.h"

namespace folders {
namespace {

using platform::DosFile;

bool Fail(FolderFileOutput& out, std::string line) {
  platform::DiscardFile(out.file);
  out.failure = std::move(line);
  return false;
}

bool WriteFolderBytes(FolderFileOutput& out, const FolderSetup& setup, std::span<const std::uint8_t> bytes) {
  if (platform::TryWrite(out.file, bytes) != platform::kOk) return Fail(out, "Error writing " + setup.folderFile + ".");
  return true;
}

// A work file left by an interrupted run would bring that run's folders
// back into the next BBS conversion.
void RemoveLeftoverWorkFile(const FolderSetup& setup) {
  if (!frame::FileExists(setup.workFile)) return;
  int err = platform::Erase(setup.workFile);
  if (err != platform::kOk) platform::RunError(err, "erasing " + setup.workFile);
}

}  // namespace

void SavePreservedFolders(FolderSetup& setup) {
  DosFile folderFile;
  std::uint64_t count = 0;
  if (platform::OpenFile(folderFile, setup.folderFile, kFolderRecordSize, platform::kModeReadWrite) == platform::kOk)
    count = platform::FileSize(folderFile);
  setup.savedFolders = 0;
  if (count == 0) {
    RemoveLeftoverWorkFile(setup);
    return;
  }
  DosFile work;
  int err = platform::Rewrite(work, setup.workFile, kFolderRecordSize);
  if (err != platform::kOk) platform::RunError(err, "creating " + setup.workFile);
  FolderBytes record;
  for (std::uint64_t i = 0; i < count && platform::TryRead(folderFile, record); ++i) {
    if (!IsPreservedFolder(record)) continue;
    ++setup.savedFolders;
    if (platform::TryWrite(work, record) != platform::kOk) {
      // No half-saved set may stand in for the folders at the next conversion.
      platform::Close(work);
      platform::Erase(setup.workFile);
      platform::RunError(platform::kDiskWriteError, "writing " + setup.workFile);
    }
  }
  platform::Close(folderFile);
  platform::Close(work);
}

void DiscardWorkFile(const FolderSetup& setup) {
  // A work file that cannot be removed is harmless: the next start-up
  // rewrites or removes it.
  if (frame::FileExists(setup.workFile)) platform::Erase(setup.workFile);
}

bool BeginFolderFile(FolderFileOutput& out, const FolderSetup& setup) {
  // The new file is renamed over the old one, which needs no right to the
  // old file itself: ask for that right first, as truncating it would.
  {
    DosFile existing;
    int err = platform::OpenFile(existing, setup.folderFile, 1, platform::kModeReadWrite);
    if (err != platform::kOk && err != platform::kFileNotFound) return Fail(out, "Unable to write " + setup.folderFile + "!");
  }
  if (platform::RewriteBeside(out.file, setup.folderFile, kFolderRecordSize) != platform::kOk)
    return Fail(out, "Unable to write " + setup.folderFile + "!");
  return true;
}

bool WriteFolder(FolderFileOutput& out, const FolderSetup& setup, const FolderRecord& folder) {
  FolderBytes bytes = EncodeFolder(folder);
  return WriteFolderBytes(out, setup, bytes);
}

bool ReadSource(FolderFileOutput& out, platform::DosFile& source, std::span<std::uint8_t> record) {
  bool whole = false;
  if (platform::ReadOrError(source, record, whole) != platform::kOk) {
    Fail(out, "Error reading " + source.name + ".");
    return false;
  }
  return whole;
}

bool AppendPreservedFolders(FolderFileOutput& out, const FolderSetup& setup) {
  // Only read, so read access is enough. No work file means start-up kept
  // no folder; one that is there but cannot be opened must not drop them.
  DosFile work;
  int err = platform::OpenFile(work, setup.workFile, kFolderRecordSize, platform::kModeReadOnly);
  if (err == platform::kFileNotFound && setup.savedFolders == 0) return true;
  if (err != platform::kOk) return Fail(out, "Error reading " + setup.workFile + ".");
  std::uint64_t count = platform::FileSize(work);
  if (count < setup.savedFolders) return Fail(out, "Error reading " + setup.workFile + ".");
  FolderBytes record;
  for (std::uint64_t i = 0; i < count; ++i) {
    if (!ReadSource(out, work, record)) return Fail(out, "Error reading " + setup.workFile + ".");
    if (!WriteFolderBytes(out, setup, record)) return false;
  }
  platform::Close(work);
  return true;
}

bool EndFolderFile(FolderFileOutput& out, const FolderSetup& setup) {
  if (platform::CommitFile(out.file) != platform::kOk) return Fail(out, "Error writing " + setup.folderFile + ".");
  return true;
}

}  // namespace folders
