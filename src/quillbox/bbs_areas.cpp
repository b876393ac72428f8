/*
 * Turns the area file of a bulletin board system into folder records, with one table row per
 * system giving file names, byte offsets and attribute bases. ConvertBbs opens the area file,
 * gathers what the companion files say, and hands WriteFolderFile a callback that it runs on each
 * record read whole. The callback settles the board number and BbsFolder builds the folder or
 * leaves the record out. Both companion lookups come before WriteFolderFile, so a failure there
 * leaves Folder.Cfg untouched.
 */
#include "quillbox/bbs_areas.h"

#include <string>
#include <vector>

#include "common/platform/dos_error.h"
#include "quillbox/folder_file.h"
#include "quillbox/source_directory.h"

namespace quillbox {
namespace {

// The same type byte can mean different bases in the three tables: type 3 is unnamed here and
// falls back to kOtherTypeBase, while the next two tables give it 0x90000006.
constexpr TypeBase kRemoteAccessBases[] = {{0, 0x50000004}, {1, 0x98000006}, {2, 0x90000006}};
constexpr TypeBase kSuperBbsBases[] = {{0, 0x50000004}, {1, 0x98000006}, {3, 0x90000006}};
constexpr TypeBase kQuickBbsBases[] = {{0, 0x50000004}, {1, 0x98000006}, {2, 0x50000004}, {3, 0x90000006}};

}  // namespace

// From 2.10 on (VersionID 0x0210 at the start of Config.RA) each area
// record names its board in the AreaNum word at 0. A JAM area (bit 0x80 of
// the flag byte) gets no folder, and neither does a Squish area of EleBBS,
// which writes these files as RemoteAccess 2.50 does and marks its Squish
// areas in MESSAGES.ELE beside them (287-byte records, bit 0x04 of the
// attribute byte at 133).
const BbsSource kRemoteAccessAreas{"RA", "Messages.RA", 224, 0, 4, 40, 45, 46, 47, 143,
                                   kRemoteAccessBases, "Remote Access Areas Being Processed Now!",
                                   BoardMarker{"Config.RA", 0, 0x0210, 0}, AreaMarks{"MESSAGES.ELE", 287, 133, 0x04}};
// Reading stops after record 200 even when the file goes on. With no flag byte and no marks file,
// only an empty name leaves a record out.
const BbsSource kSuperBbsAreas{"SBBS", "Boards.BBS", 70, 200, 0, 30, 44, 45, std::nullopt, 69,
                               kSuperBbsBases, "SuperBBS Areas Being Processed Now!", std::nullopt, std::nullopt};
// Names of up to 40 characters (2.76); older files stay within 30.
const BbsSource kQuickBbsAreas{"QBBS", "MsgCfg.Dat", 148, 0, 0, 40, 41, 42, std::nullopt, 45,
                               kQuickBbsBases, "QuickBBS Areas Being Processed Now!", std::nullopt, std::nullopt};

std::uint32_t BbsAttributes(const BbsSource& source, std::uint8_t type, std::uint8_t kinds) {
  std::uint32_t attributes = kOtherTypeBase;
  for (const TypeBase& t : source.bases)
    if (t.type == type) attributes = t.base;
  // No base has bit 0x10 or 0x20 set, so adding equals setting the bit. Type 0 with kinds 0 gives
  // 0x50000004 + 0x10 = 0x50000014; type 1 with kinds 3 gives 0x98000026.
  if (kinds == 0 || kinds == 1) attributes += 0x00000010;
  if (kinds == 3 && type != 0) attributes += 0x00000020;
  return attributes;
}

bool HasBoardWords(const BoardMarker& marker, const std::string& dir) {
  platform::DosFile file;
  if (platform::OpenFile(file, dir + std::string(marker.fileName), 1, platform::kModeReadOnly) != platform::kOk)
    return false;
  // Just enough bytes to reach the end of the version word: 2 when it lies at 0. A shorter file
  // leaves whole false, and the answer is no.
  std::vector<std::uint8_t> head(marker.versionAt + 2);
  bool whole = false;
  const bool read = platform::ReadOrError(file, head, whole) == platform::kOk && whole;
  platform::CloseOrHalt(file);
  return read && WordAt(head, marker.versionAt) >= marker.lowestVersion;
}

std::optional<FolderRecord> BbsFolder(const BbsSource& source, ByteSpan record, std::uint16_t board) {
  std::string name = PTextAt(record, source.nameAt, source.titleMax);
  if (name.empty()) return std::nullopt;
  if (source.flagAt && (ByteAt(record, *source.flagAt) & 0x80) != 0) return std::nullopt;
  FolderRecord folder;
  SetTitle(folder, name);
  folder.Attributes = BbsAttributes(source, ByteAt(record, source.typeAt), ByteAt(record, source.kindsAt));
  folder.AkaIndex = ByteAt(record, source.akaAt);
  folder.Board = board;
  return folder;
}

Failure ConvertBbs(const BbsSource& source, const FolderSetup& setup, StatusLine& status) {
  const std::string dir = SourceDirectory(source.envName);
  platform::DosFile areas;
  if (platform::OpenFile(areas, dir + std::string(source.fileName), source.recordSize, platform::kModeReadOnly) !=
      platform::kOk)
    return "Unable to open " + dir + std::string(source.fileName) + "!";
  // Read before Folder.Cfg is touched; the files are only read.
  const bool boardWords = source.boardMarker && HasBoardWords(*source.boardMarker, dir);
  // Stays empty when the source has no marks or the marks file is absent or does not match; no
  // area is then left out for its marks.
  std::vector<bool> inOtherBase;
  if (source.otherBaseMarks)
    if (Failure failure = ReadAreaMarks(*source.otherBaseMarks, dir, platform::FileSizeOrHalt(areas), inOtherBase))
      return failure;
  return WriteFolderFile(setup, status,
                         {.progress = source.progress,
                          .file = areas,
                          .recordSize = source.recordSize,
                          .maxRecords = source.maxRecords,
                          .folderOf = [&](ByteSpan record, std::uint64_t position) -> std::optional<FolderRecord> {
                            // Positions start at 1 and the vector at 0, so record 3 looks at
                            // element 2. The size test comes first because the vector may be
                            // empty.
                            if (position <= inOtherBase.size() && inOtherBase[position - 1]) return std::nullopt;
                            // boardWords is true only when boardMarker has a value, so the
                            // dereference holds. Otherwise the position is the board, and since
                            // left-out records count too, a gap does not renumber later areas.
                            const std::uint16_t board = boardWords ? WordAt(record, source.boardMarker->boardAt)
                                                                   : static_cast<std::uint16_t>(position);
                            return BbsFolder(source, record, board);
                          },
                          .preserved = true});
}

Failure ConvertRemoteAccess(const FolderSetup& setup, StatusLine& status) {
  return ConvertBbs(kRemoteAccessAreas, setup, status);
}
Failure ConvertSuperBbs(const FolderSetup& setup, StatusLine& status) { return ConvertBbs(kSuperBbsAreas, setup, status); }
Failure ConvertQuickBbs(const FolderSetup& setup, StatusLine& status) { return ConvertBbs(kQuickBbsAreas, setup, status); }

}  // namespace quillbox
