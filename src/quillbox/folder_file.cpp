#include "quillbox/folder_file.h"

#include <algorithm>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "common/frame.h"
#include "common/platform/dos_error.h"
#include "common/platform/error_line.h"
#include "common/platform/file_holes.h"
#include "common/platform/file_replace.h"
#include "common/platform/program.h"
#include "common/platform/stop_signals.h"

namespace quillbox {
namespace {

using platform::DosFile;

struct FolderFileOutput {
  DosFile file;
  std::string failure;  // the status line to show once an operation failed
  // Folders not yet written: they go to the file in blocks of up to 64 KiB.
  std::vector<std::uint8_t> pending;
  std::string writeFailure;  // "Error writing " + the folder file + "."
};

// Each step returns false after a failure: the new file is then gone,
// Folder.Cfg is untouched, and `failure` holds the line to show.

// Folder records are written in blocks of whole records of up to 64 KiB.
constexpr std::size_t kWriteBlock = 64 * 1024 / kFolderRecordSize * kFolderRecordSize;

bool Fail(FolderFileOutput& out, std::string line) {
  platform::DiscardFile(out.file);
  out.pending.clear();
  out.failure = std::move(line);
  return false;
}

// A write or the replace that failed: the status line says so, and the
// reason goes to standard error, which the menu holds until the terminal
// is given back ("quillbox: Error writing C:\IM\Folder.Cfg (No space left
// on device)"): the host's own words, else DOS's for the error. The
// reason is taken before the new file goes.
bool FailWriting(FolderFileOutput& out, int err) {
  std::string reason = platform::HostReason(err);
  if (reason.empty()) reason = platform::ErrorText(err);
  Fail(out, out.writeFailure);
  std::string_view words = out.failure;
  if (words.ends_with('.')) words.remove_suffix(1);
  platform::ErrorLine(std::string(platform::CommandName()) + ": " + std::string(words) + " (" + reason + ")");
  return false;
}

bool Flush(FolderFileOutput& out) {
  if (out.pending.empty()) return true;
  int err = platform::TryWrite(out.file, out.pending);
  out.pending.clear();
  if (err != platform::kOk) return FailWriting(out, err);
  return true;
}

// A failure that is not a write: the folders before it are written first,
// so a write that fails is still the failure shown, as when every folder
// was written at once.
bool FailReading(FolderFileOutput& out, std::string line) {
  if (!Flush(out)) return false;
  return Fail(out, std::move(line));
}

bool WriteFolderBytes(FolderFileOutput& out, std::span<const std::uint8_t> bytes) {
  if (out.pending.size() + bytes.size() > kWriteBlock && !Flush(out)) return false;
  out.pending.insert(out.pending.end(), bytes.begin(), bytes.end());
  return true;
}

// The work file's records, written in the same blocks; a failing write
// removes the work file, so no half-saved set may stand in for the
// folders at the next conversion.
void FlushWorkFile(DosFile& work, std::vector<std::uint8_t>& pending, const FolderSetup& setup) {
  if (pending.empty()) return;
  int err = platform::TryWrite(work, pending);
  pending.clear();
  if (err == platform::kOk) return;
  platform::CloseOrHalt(work);
  // The write error ends the run whether or not the work file goes.
  static_cast<void>(platform::Erase(setup.workFile));
  platform::RunError(platform::kDiskWriteError, "writing " + setup.workFile);
}

// A work file left by an interrupted run would bring that run's folders
// back into the next BBS conversion. Only a regular file is removed: a
// link or anything else in its place stops the run and is left alone.
void RemoveLeftoverWorkFile(const FolderSetup& setup) {
  int err = platform::EraseStale(setup.workFile);
  if (err != platform::kOk) platform::RunError(err, "erasing " + setup.workFile);
}

// Creates the new file beside Folder.Cfg. An existing Folder.Cfg that may
// not be written is not replaced.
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
  out.writeFailure = "Error writing " + setup.folderFile + ".";
  return true;
}

bool WriteFolder(FolderFileOutput& out, const FolderRecord& folder) {
  FolderBytes bytes = EncodeFolder(folder);
  return WriteFolderBytes(out, bytes);
}

// Reads the next record of the source: true when a whole record came. A
// failing read fails the output (check `out.failure` after a false).
bool ReadSource(FolderFileOutput& out, DosFile& source, std::span<std::uint8_t> record) {
  bool whole = false;
  if (platform::ReadOrError(source, record, whole) != platform::kOk) {
    FailReading(out, "Error reading " + source.name + ".");
    return false;
  }
  return whole;
}

// The folders saved in the work file at start-up, in their order; nothing
// when there is no work file.
bool AppendPreservedFolders(FolderFileOutput& out, const FolderSetup& setup) {
  // Only read, so read access is enough. No work file means start-up kept
  // no folder; one that is there but cannot be opened must not drop them.
  DosFile work;
  int err = platform::OpenFile(work, setup.workFile, kFolderRecordSize, platform::kModeReadOnly);
  if (err == platform::kFileNotFound && setup.savedFolders == 0) return true;
  const std::string readFailure = "Error reading " + setup.workFile + ".";
  if (err != platform::kOk) return FailReading(out, readFailure);
  std::uint64_t count = platform::FileSizeOrHalt(work);
  if (count < setup.savedFolders) return FailReading(out, readFailure);
  FolderBytes record;
  for (std::uint64_t i = 0; i < count; ++i) {
    bool whole = false;
    if (platform::ReadOrError(work, record, whole) != platform::kOk || !whole) return FailReading(out, readFailure);
    if (!WriteFolderBytes(out, record)) return false;
  }
  platform::CloseOrHalt(work);
  return true;
}

// Flushes the new file and renames it over Folder.Cfg.
bool EndFolderFile(FolderFileOutput& out) {
  if (!Flush(out)) return false;
  if (int err = platform::CommitFile(out.file); err != platform::kOk) return FailWriting(out, err);
  return true;
}

// A folder for each record of the source.
bool WriteRecordFolders(FolderFileOutput& out, const FolderSource& source) {
  std::vector<std::uint8_t> record(source.recordSize);
  std::uint64_t position = 0;
  auto write = [&] {
    std::optional<FolderRecord> folder = source.folderOf(record, ++position);
    return !folder || WriteFolder(out, *folder);
  };
  if (source.offsets) {
    for (std::uint32_t offset : *source.offsets) {
      platform::SeekOrHalt(source.file, offset);
      if (ReadSource(out, source.file, record)) {
        if (!write()) return false;
      } else if (!out.failure.empty()) {
        return false;
      }
    }
    return true;
  }
  const std::uint64_t limit = source.maxRecords == 0 ? UINT64_MAX : source.maxRecords;
  while (position < limit && ReadSource(out, source.file, record)) {
    if (!write()) return false;
    // A record of zeros may be the start of a hole: a sparse file of
    // gigabytes then costs no more than its records of data.
    if (source.zerosGiveNoFolder && std::all_of(record.begin(), record.end(), [](std::uint8_t b) { return b == 0; }))
      position += platform::PassOverHole(source.file, source.recordSize, limit - position);
  }
  return out.failure.empty();
}

}  // namespace

void SavePreservedFolders(FolderSetup& setup) {
  DosFile folderFile;
  std::uint64_t count = 0;
  if (platform::OpenFile(folderFile, setup.folderFile, kFolderRecordSize, platform::kModeReadWrite) == platform::kOk)
    count = platform::FileSizeOrHalt(folderFile);
  setup.savedFolders = 0;
  RemoveLeftoverWorkFile(setup);
  if (count == 0) return;
  // Made afresh, never through a link or over what took its place.
  DosFile work;
  int err = platform::CreateNewFile(work, setup.workFile, kFolderRecordSize);
  if (err != platform::kOk) platform::RunError(err, "creating " + setup.workFile);
  platform::EraseOnSignal(setup.workFile);
  FolderBytes record;
  std::vector<std::uint8_t> pending;
  for (std::uint64_t i = 0; i < count; ++i) {
    bool whole = false;
    int readErr = platform::ReadOrError(folderFile, record, whole);
    if (readErr != platform::kOk) {
      FlushWorkFile(work, pending, setup);
      platform::RunError(readErr, "reading " + folderFile.name);
    }
    if (!whole) break;
    if (!IsPreservedFolder(record)) continue;
    ++setup.savedFolders;
    if (pending.size() + record.size() > kWriteBlock) FlushWorkFile(work, pending, setup);
    pending.insert(pending.end(), record.begin(), record.end());
  }
  FlushWorkFile(work, pending, setup);
  platform::CloseOrHalt(folderFile);
  platform::CloseOrHalt(work);
}

void DiscardWorkFile(const FolderSetup& setup) {
  // A work file that cannot be removed is harmless: the next start-up
  // removes it. Anything but a regular file is not the run's own.
  platform::EraseOnSignal({});
  static_cast<void>(platform::EraseStale(setup.workFile));
}

Failure WriteFolderFile(const FolderSetup& setup, StatusLine& status, const FolderSource& source) {
  FolderFileOutput out;
  if (!BeginFolderFile(out, setup)) return out.failure;
  status.ShowProgress(source.progress);
  if (!WriteRecordFolders(out, source)) return out.failure;
  platform::CloseOrHalt(source.file);
  for (const FolderRecord& folder : source.specials)
    if (!WriteFolder(out, folder)) return out.failure;
  if (source.preserved && !AppendPreservedFolders(out, setup)) return out.failure;
  if (!EndFolderFile(out)) return out.failure;
  return std::nullopt;
}

}  // namespace quillbox
