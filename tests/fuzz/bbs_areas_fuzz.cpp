// Messages.RA, Boards.BBS and MsgCfg.Dat: the area record reader over
// each record, then the whole conversion. The first byte chooses the BBS.
// For RemoteAccess a second part, after the separator, is EleBBS's
// MESSAGES.ELE beside Messages.RA (none without one).
#include <cstdint>

#include "quillbox/area_marks.h"
#include "quillbox/bbs_areas.h"
#include "fuzz/folder_status.h"
#include "fuzz/fuzz_support.h"

namespace {

struct Choice {
  const quillbox::BbsSource* source;
  const char* file;
};
// The entry count must match the modulus that picks an entry from the first input byte.
const Choice kChoices[] = {
    {&quillbox::kRemoteAccessAreas, "RA/Messages.RA"},
    {&quillbox::kSuperBbsAreas, "SBBS/Boards.BBS"},
    {&quillbox::kQuickBbsAreas, "QBBS/MsgCfg.Dat"},
};
const quillbox::FolderSetup kSetup{"C:\\IM\\SYSTEM\\Folder.Cfg", "Quillbox.Dat"};
// Body receives only the program arguments, so the chosen source reaches it through this global,
// which must be set before RunQuiet calls Body.
const quillbox::BbsSource* g_source = nullptr;

int Body(const platform::Arguments&) {
  fuzzsupport::QuietStatus status;
  // The conversion's result goes to the quiet status, and Body returns 0 whatever that result was.
  status.Failed(quillbox::ConvertBbs(*g_source, kSetup, status));
  return 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzzsupport::Setup();
  if (size < 1) return 0;
  // The size check above makes data[0] readable; a first byte of 4, for example, gives index 1,
  // the SuperBBS entry.
  const Choice& choice = kChoices[data[0] % 3];
  auto parts = fuzzsupport::SplitInput(data + 1, size - 1, 2);
  std::span<const std::uint8_t> bytes = parts[0];
  g_source = choice.source;
  std::uint16_t board = 1;
  // Boards count from 1, and the last piece may be shorter than a record: with 100-byte records,
  // 250 bytes give pieces of 100, 100 and 50.
  for (std::size_t at = 0; at < bytes.size(); at += choice.source->recordSize, ++board)
    (void)quillbox::BbsFolder(*choice.source, bytes.subspan(at, std::min<std::size_t>(choice.source->recordSize,
                                                                                     bytes.size() - at)),
                             board);
  fuzzsupport::WriteHostFile(choice.file, bytes);
  // Only a source that has marks for another base uses the second part, cut into pieces by the
  // marks' own record size.
  if (const auto& marks = choice.source->otherBaseMarks) {
    for (std::size_t at = 0; at < parts[1].size(); at += marks->recordSize)
      (void)quillbox::IsMarkedArea(*marks, parts[1].subspan(at, std::min<std::size_t>(marks->recordSize,
                                                                                     parts[1].size() - at)));
    // Removing the file keeps one written for an earlier input in the same process from affecting
    // this run.
    if (parts[1].empty())
      fuzzsupport::RemoveHostFile("RA/MESSAGES.ELE");
    else
      fuzzsupport::WriteHostFile("RA/MESSAGES.ELE", parts[1]);
  }
  fuzzsupport::RunQuiet({"quillbox"}, Body);
  return 0;
}
