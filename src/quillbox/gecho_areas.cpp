/*
 * Turns GEcho's setup, index and area file into the folder records that WriteFolderFile puts out.
 * ConvertGEcho drives it: Setup.GE is read first, since its version bytes decide where the special
 * boards lie and how much of the index is read. The index gives the offsets of the area records,
 * and GEchoFolder turns each record into a folder, or into nothing, through a callback. The
 * parsing functions take fields at fixed offsets and touch no file, so ConvertGEcho checks the
 * length of Setup.GE for its version before the boards are taken from it.
 */
#include "quillbox/gecho_areas.h"

#include <string_view>

#include "common/platform/dos_error.h"
#include "quillbox/converters.h"
#include "quillbox/folder_file.h"
#include "quillbox/source_directory.h"
#include "quillbox/tosser_files.h"

namespace quillbox {
namespace {

// Bits of the area's option word: either leaves the area out. (Bit 0x0400
// marks an area kept as *.MSG files: its directory is the folder's path
// like any other's.)
constexpr std::uint16_t kLeftOut = 0x0004 | 0x0010;

// Recovered and bad-echo folders: a board makes them replaced folders.
std::uint32_t BadFolderAttributes(std::uint16_t board) { return board != 0 ? 0x98000006 : 0x88000006; }
// The two values differ only in 0x10000000, the kReplacedFolder bit: without a board the bit is
// clear, and IsPreservedFolder then counts such a record as one to keep.
std::uint32_t NetmailFolderAttributes(std::uint16_t board) { return board != 0 ? 0x90000006 : 0x80000006; }

}  // namespace

GEchoHeader ParseGEchoHeader(ByteSpan header) { return {WordAt(header, 0), WordAt(header, 2)}; }

std::vector<std::uint32_t> GEchoIndexOffsets(ByteSpan index) {
  std::vector<std::uint32_t> offsets;
  // The test is on the end of the entry, which drops a partial last one: 25 bytes give the entries
  // at 0 and 10, with their offsets read at 6 and 16.
  for (std::size_t at = 0; at + kGEchoIndexEntrySize <= index.size(); at += kGEchoIndexEntrySize)
    offsets.push_back(LongAt(index, at + 6));
  return offsets;
}

// Each value has the kReplacedFolder bit set, so a folder made from an area is not taken for a
// preserved one when the file is read back.
std::uint32_t GEchoAttributes(std::uint8_t type) {
  switch (type) {
    case 0: return 0x90000006;
    case 1: return 0x98000006;
    default: return 0x10000006;  // type 2, and types GEcho does not name
  }
}

std::optional<FolderRecord> GEchoFolder(ByteSpan area) {
  std::uint16_t options = WordAt(area, 227);
  // One of the two bits is enough: 0x0410 leaves 0x0010 after the mask and gives no folder, while
  // 0x0400 leaves 0 and the area stays.
  if ((options & kLeftOut) != 0) return std::nullopt;
  FolderRecord folder;
  SetTitle(folder, ZTextAt(area, 0, 40));
  folder.AreaSelector = ByteAt(area, 229);
  folder.Board = WordAt(area, 224);
  folder.AkaIndex = ByteAt(area, 230);
  // A field of 51 bytes is under the 64 that SetPath takes, so it is not cut, and zeros fill the
  // rest of Path.
  SetPath(folder, FieldAt(area, 112, 51));
  // Byte 241 is the last of the 242 read for a record, so kGEchoAreaSize cannot shrink without
  // losing the type.
  folder.Attributes = GEchoAttributes(ByteAt(area, 241));
  return folder;
}

GEchoBoardFields GEchoBoardFieldsOf(ByteSpan setup) {
  // Only major 1 is known to have the words; the bytes there before 1.10
  // mean nothing.
  const std::uint8_t major = ByteAt(setup, 3860), minor = ByteAt(setup, 3861);
  // A later major falls back to the byte layout as well: 2.0 gives kBytes, although its number is
  // above 1.10.
  if (major != 1 || minor < 10) return GEchoBoardFields::kBytes;
  return minor < 20 ? GEchoBoardFields::kWords110 : GEchoBoardFields::kWords120;
}

std::size_t GEchoSetupNeeds(GEchoBoardFields fields) {
  switch (fields) {
    // This is the largest need, 5499 bytes, and equals kGEchoSetupReadMax; a field further on
    // would need that limit raised too.
    case GEchoBoardFields::kWords110: return 5497 + 2;  // to the duplicates word
    case GEchoBoardFields::kWords120: return 5495 + 2;  // to the bad-echo word
    default: return kGEchoSetupSize;
  }
}

std::size_t GEchoIndexMaxOf(GEchoBoardFields fields) {
  return fields == GEchoBoardFields::kBytes ? kGEchoIndexMax : kGEchoIndexMax110;
}

GEchoSpecialBoards GEchoBoardsOf(ByteSpan setup) {
  const GEchoBoardFields fields = GEchoBoardFieldsOf(setup);
  GEchoSpecialBoards b;
  b.recovered = ByteAt(setup, 12);  // a byte in every version
  if (fields == GEchoBoardFields::kBytes) {
    b.bad = ByteAt(setup, 10);
    b.duplicates = ByteAt(setup, 11);
    b.personal = ByteAt(setup, 4099);
    b.received = ByteAt(setup, 4115);
    b.sent = ByteAt(setup, 4116);
  } else {
    b.bad = WordAt(setup, 5495);
    // The 0 for 1.20 and later makes GEchoSpecialFolders leave the duplicates folder out.
    b.duplicates = fields == GEchoBoardFields::kWords110 ? WordAt(setup, 5497) : 0;
    b.personal = WordAt(setup, 5471);  // the first user's
    b.received = WordAt(setup, 5491);
    b.sent = WordAt(setup, 5493);
  }
  return b;
}

std::vector<FolderRecord> GEchoSpecialFolders(ByteSpan setup) {
  // The names bind by position, not by name. All six members have the same type, so a new order in
  // GEchoSpecialBoards would swap boards here without a compile error.
  const auto [bad, duplicates, recovered, personal, received, sent] = GEchoBoardsOf(setup);
  const ByteSpan badDir = FieldAt(setup, 3863, 53);
  std::vector<FolderRecord> specials;
  // This folder gets no directory, so its board is all it has to go by; the folders below are
  // added even with board 0, as they take a directory from the setup.
  if (duplicates != 0) specials.push_back(SpecialFolder("Duplicate Messages", duplicates, 0x90000006, {}));
  specials.push_back(SpecialFolder("Recovered Messages", recovered, BadFolderAttributes(recovered), badDir));
  specials.push_back(SpecialFolder("Bad Echo Messages", bad, BadFolderAttributes(bad), badDir));
  specials.push_back(SpecialFolder("Received Netmail Messages", received, NetmailFolderAttributes(received),
                                  FieldAt(setup, 3701, 53)));
  specials.push_back(
      SpecialFolder("Sent Netmail Messages", sent, NetmailFolderAttributes(sent), FieldAt(setup, 3754, 53)));
  specials.push_back(
      SpecialFolder("Personal Messages", personal, NetmailFolderAttributes(personal), FieldAt(setup, 4739, 53)));
  return specials;
}

Failure ConvertGEcho(const FolderSetup& setup, StatusLine& status) {
  const std::string dir = SourceDirectory("GE");

  // Setup.GE is read once, before anything is written: every field the
  // special folders need must be there.
  std::vector<std::uint8_t> setupBytes;
  if (Failure failure =
          ReadTosserConfig(setupBytes, dir, "Setup.GE", kGEchoSetupSize, 0, kGEchoRevision, kGEchoSetupReadMax))
    return failure;
  const GEchoBoardFields version = GEchoBoardFieldsOf(setupBytes);
  // The length needed is known only once the version bytes are read: 4792 for byte boards, 5499
  // for 1.10 and 5497 for 1.20.
  if (setupBytes.size() < GEchoSetupNeeds(version)) return "Error reading Setup.GE.";

  platform::DosFile areaFile;
  if (Failure failure = OpenTosserFile(areaFile, dir, "AreaFile.GE")) return failure;
  std::uint8_t headerBytes[kGEchoHeaderSize];
  if (platform::ReadUpToOrHalt(areaFile, headerBytes) < kGEchoHeaderSize) return "Error reading AreaFile.GE header.";
  GEchoHeader header = ParseGEchoHeader(headerBytes);
  // The two header sizes are only checked, not used to step through the file: the index gives each
  // record's place.
  if (header.headerSize < kGEchoHeaderSize) return "Incompatible AreaFile.GE header size.";
  if (header.recordSize < 128) return "Incompatible AreaFile.GE record size.";

  std::vector<std::uint8_t> index(GEchoIndexMaxOf(version));
  {
    platform::DosFile indexFile;
    if (Failure failure = OpenTosserFile(indexFile, dir, "AreaFile.GEX")) return failure;
    // Cut to the bytes really read; otherwise the unfilled zeros would pass for entries with
    // offset 0.
    index.resize(platform::ReadUpToOrHalt(indexFile, index));
    platform::CloseOrHalt(indexFile);
  }

  // An offset at or near the end of the file gives no folder.
  return WriteFolderFile(setup, status,
                         {.progress = "GEcho Areas Being Processed Now!",
                          .file = areaFile,
                          .recordSize = kGEchoAreaSize,
                          .offsets = GEchoIndexOffsets(index),
                          .folderOf = [](ByteSpan area, std::uint64_t) { return GEchoFolder(area); },
                          .specials = GEchoSpecialFolders(setupBytes)});
}

}  // namespace quillbox
