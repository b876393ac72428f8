#include "folders/fmail_areas.h"

#include <string>
#include <string_view>

#include "folders/converters.h"
#include "folders/folder_file.h"
#include "folders/proper_case.h"
#include "folders/source_directory.h"
#include "folders/tosser_files.h"
#include "platform/dos_error.h"

namespace folders {
namespace {

// Bits of the area's option word.
constexpr std::uint16_t kOption0010 = 0x0010;  // set: Attributes + 0x00000010
constexpr std::uint16_t kOption0100 = 0x0100;  // clear: Attributes + 0x40000000
constexpr std::uint16_t kLeftOut = 0x0200;     // set: no folder
constexpr std::size_t kNameMax = 50;

}  // namespace

std::optional<FolderRecord> FMailFolder(ByteSpan area) {
  std::uint16_t options = WordAt(area, 94);
  if ((options & kLeftOut) != 0) return std::nullopt;
  FolderRecord folder;
  // The name runs to its zero byte, or to the end of the record.
  std::string name = ZTextAt(area, 129, area.size());
  SetTitle(folder, ProperCase(name.substr(0, kNameMax)));
  folder.Attributes = 0x90000006;
  if ((options & kOption0010) != 0) folder.Attributes += 0x00000010;
  if ((options & kOption0100) == 0) folder.Attributes += 0x40000000;
  folder.AkaIndex = ByteAt(area, 82);
  folder.Board = WordAt(area, 80);
  return folder;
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

void ConvertFMail(const FolderSetup& setup, StatusLine& status) {
  const std::string dir = SourceDirectory("FMAIL");

  // FMail.CFG is read once, before anything is written: every field the
  // special folders need must be there.
  const std::optional<std::vector<std::uint8_t>> config =
      ReadTosserConfig(dir, "FMail.CFG", kFMailConfigSize, 1, kFMailRevision, status);
  if (!config) return;

  platform::DosFile areas;
  if (platform::OpenFile(areas, dir + "FMail.AR", kFMailAreaSize, platform::kModeReadOnly) != platform::kOk) {
    status.ShowFailure("Unable to open " + dir + "FMail.AR");
    return;
  }
  FolderFileOutput out;
  if (!BeginFolderFile(out, setup)) {
    status.ShowFailure(out.failure);
    return;
  }
  status.ShowProgress("FMail Areas Being Processed Now!");
  std::vector<std::uint8_t> area(kFMailAreaSize);
  // A record the file ends inside is no record.
  while (ReadSource(out, areas, area)) {
    std::optional<FolderRecord> folder = FMailFolder(area);
    if (folder && !WriteFolder(out, setup, *folder)) {
      status.ShowFailure(out.failure);
      return;
    }
  }
  if (!out.failure.empty()) {
    status.ShowFailure(out.failure);
    return;
  }
  platform::Close(areas);
  for (const FolderRecord& folder : FMailSpecialFolders(*config)) {
    if (!WriteFolder(out, setup, folder)) {
      status.ShowFailure(out.failure);
      return;
    }
  }
  if (!EndFolderFile(out, setup)) status.ShowFailure(out.failure);
}

}  // namespace folders
