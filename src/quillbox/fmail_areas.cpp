#include "quillbox/fmail_areas.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "common/platform/dos_error.h"
#include "quillbox/converters.h"
#include "quillbox/folder_file.h"
#include "quillbox/proper_case.h"
#include "quillbox/source_directory.h"
#include "quillbox/tosser_files.h"

namespace quillbox {
namespace {

// Bits of the area's option word.
constexpr std::uint16_t kOption0010 = 0x0010;  // set: Attributes + 0x00000010
constexpr std::uint16_t kOption0100 = 0x0100;  // clear: Attributes + 0x40000000
constexpr std::uint16_t kLeftOut = 0x0200;     // set: no folder
constexpr std::size_t kNameMax = 50;

// Where a layout keeps the fields a folder takes. The option bits mean the
// same in both layouts; the message kinds are read in neither, since both
// additions come from option bits.
struct AreaFields {
  std::size_t nameAt, nameSize, optionsAt, akaAt, boardAt;
};
// Headerless: the name runs to its zero byte, or to the end of the record.
constexpr AreaFields kHeaderless{129, SIZE_MAX, 94, 82, 80};
// Headered (every revision alike up to offset 247): the name is a field of
// 51 bytes; the AKA is the low byte of the address word.
constexpr AreaFields kHeadered{4, 51, 106, 233, 172};

std::optional<FolderRecord> AreaFolder(const AreaFields& fields, ByteSpan area) {
  std::uint16_t options = WordAt(area, fields.optionsAt);
  if ((options & kLeftOut) != 0) return std::nullopt;
  // A record of zeros (a file extended by a crash or a copy, or the holes
  // of a sparse one) has no name: no area.
  std::string name = ZTextAt(area, fields.nameAt, fields.nameSize);
  if (name.empty()) return std::nullopt;
  FolderRecord folder;
  SetTitle(folder, ProperCase(name.substr(0, kNameMax)));
  folder.Attributes = 0x90000006;
  if ((options & kOption0010) != 0) folder.Attributes += 0x00000010;
  if ((options & kOption0100) == 0) folder.Attributes += 0x40000000;
  folder.AkaIndex = ByteAt(area, fields.akaAt);
  folder.Board = WordAt(area, fields.boardAt);
  return folder;
}

// How the records of FMail.AR lie.
struct AreaFileLayout {
  bool headered = false;
  std::uint64_t firstRecord = 0;  // byte offset
  std::size_t recordSize = kFMailAreaSize;
};

// Reads the start of FMail.AR, before Folder.Cfg is touched. A header that
// names no known layout, or sizes that cannot hold one, fails.
Failure ReadAreaFileLayout(platform::DosFile& areas, AreaFileLayout& layout) {
  const std::uint64_t size = platform::FileSizeOrHalt(areas);  // bytes: a file of 1-byte records
  std::uint8_t head[kFMailHeaderSize] = {};
  const ByteSpan start(head, size < kFMailHeaderSize ? static_cast<std::size_t>(size) : kFMailHeaderSize);
  bool whole = false;
  if (platform::ReadOrError(areas, std::span<std::uint8_t>(head, start.size()), whole) != platform::kOk || !whole)
    return "Error reading " + areas.name + ".";
  if (!HasFMailHeader(start)) {
    layout = AreaFileLayout{false, 0, kFMailAreaSize};
    return std::nullopt;
  }
  const FMailHeader header = ParseFMailHeader(start);
  // A file that ends inside its header is no area file either.
  if (start.size() < kFMailHeaderSize || !IsUsableFMailHeader(header) || size < header.headerSize)
    return "Error reading FMail.AR.";
  layout = AreaFileLayout{true, header.headerSize, header.recordSize};
  return std::nullopt;
}

}  // namespace

std::optional<FolderRecord> FMailFolder(ByteSpan area) { return AreaFolder(kHeaderless, area); }
std::optional<FolderRecord> FMailHeaderedFolder(ByteSpan area) { return AreaFolder(kHeadered, area); }

bool HasFMailHeader(ByteSpan start) {
  constexpr char kMark[] = "FMail";
  if (start.size() < 5) return false;
  for (std::size_t i = 0; i < 5; ++i)
    if (start[i] != static_cast<std::uint8_t>(kMark[i])) return false;
  return true;
}

FMailHeader ParseFMailHeader(ByteSpan header) { return {WordAt(header, 32), WordAt(header, 36), WordAt(header, 48)}; }

std::size_t FMailLayoutRecordMin(std::uint16_t revision) {
  if (revision >= 0x0100 && revision <= 0x010F) return 830;  // 1.02's records
  // 1.16's 1024-byte records, or from 1152 bytes on the current ones with
  // their exports behind the fixed fields.
  if (revision >= 0x0110 && revision <= 0x01FF) return 1024;
  return 0;
}

bool IsUsableFMailHeader(const FMailHeader& header) {
  const std::size_t smallest = FMailLayoutRecordMin(header.revision);
  return smallest != 0 && header.headerSize >= kFMailHeaderSize && header.recordSize >= smallest;
}

std::vector<FolderRecord> FMailSpecialFolders(ByteSpan config) {
  const std::uint16_t recovered = WordAt(config, 474), bad = WordAt(config, 476), duplicates = WordAt(config, 478);
  std::vector<FolderRecord> specials;
  if (duplicates != 0) specials.push_back(SpecialFolder("Duplicate Messages", duplicates, 0x90000006, {}));
  if (recovered != 0) specials.push_back(SpecialFolder("Recovered Messages", recovered, 0x90000006, {}));
  if (bad != 0) specials.push_back(SpecialFolder("Bad Echo Messages", bad, 0x90000006, {}));
  // FMail's netmail and personal folders carry the bad-echo board.
  specials.push_back(SpecialFolder("Sent Netmail Messages", bad, 0x80000006, FieldAt(config, 608, 48)));
  specials.push_back(SpecialFolder("Received Netmail Messages", bad, 0x80000006, FieldAt(config, 656, 48)));
  specials.push_back(SpecialFolder("Personal Messages", bad, 0x80000006, FieldAt(config, 992, 48)));
  return specials;
}

Failure ConvertFMail(const FolderSetup& setup, StatusLine& status) {
  const std::string dir = SourceDirectory("FMAIL");

  // FMail.CFG is read once, before anything is written: every field the
  // special folders need must be there.
  std::vector<std::uint8_t> config;
  if (Failure failure = ReadTosserConfig(config, dir, "FMail.CFG", kFMailConfigSize, 1, kFMailRevision))
    return failure;

  platform::DosFile areas;
  if (Failure failure = OpenTosserFile(areas, dir, "FMail.AR")) return failure;
  AreaFileLayout layout;
  if (Failure failure = ReadAreaFileLayout(areas, layout)) return failure;
  platform::SeekOrHalt(areas, layout.firstRecord);
  return WriteFolderFile(
      setup, status,
      {.progress = "FMail Areas Being Processed Now!",
       .file = areas,
       .recordSize = layout.recordSize,
       .folderOf = [&](ByteSpan area, std::uint64_t) {
         return layout.headered ? FMailHeaderedFolder(area) : FMailFolder(area);
       },
       .specials = FMailSpecialFolders(config),
       .zerosGiveNoFolder = true});
}

}  // namespace quillbox
