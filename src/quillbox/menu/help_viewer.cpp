#include "quillbox/menu/help_viewer.h"

#include <algorithm>

#include "common/frame.h"
#include "common/platform/dos_file.h"

namespace quillbox::menu {
namespace {

using textui::Attr;

constexpr std::uint8_t kHelpAttr = Attr(2, 0);

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

// Opens the help file, a file of 410-byte pages, beside the program, else the installed copy in
// share/sidecar/ beside the program's bin/, else the one of the install
// prefix the program was built for: without /proc the program's own
// folder may not be known. It is opened for reading only: the installed
// copy belongs to root, and Quillbox never writes it.
bool OpenHelpFile(const HelpLocation& where, platform::DosFile& file) {
  const std::string name = where.programName + ".HLP";
  for (const std::string& path : {where.programDir + name, where.programDir + "../share/sidecar/" + name,
                                  where.installedDir.empty() ? std::string() : where.installedDir + name})
    if (!path.empty() && platform::OpenFile(file, path, kHelpPageSize, platform::kModeReadOnly) == 0) return true;
  return false;
}

}  // namespace

// The whole path is split, however long: a host path may well pass 79
// characters, and a cut there would lose the program's own name.
HelpLocation HelpLocationOf(std::string_view programPath) {
  HelpLocation where;
  std::size_t cut = 0;
  for (std::size_t i = 0; i < programPath.size(); ++i)
    if (IsSeparator(programPath[i])) cut = i + 1;
  where.programDir = std::string(programPath.substr(0, cut));
  std::string_view file = programPath.substr(cut);
  std::size_t dot = file.rfind('.');
  if (dot != std::string_view::npos && dot > 0) file = file.substr(0, dot);
  where.programName = common::UpperCase(file.substr(0, 8));
  where.installedDir = SIDECAR_INSTALLED_HELP_DIR;
  return where;
}

HelpPage DecodeHelpPage(std::span<const std::uint8_t> page) {
  HelpPage lines;
  for (std::size_t i = 0; i < kHelpLines; ++i) {
    std::size_t at = i * kHelpLineSize;
    if (at >= page.size()) break;
    std::size_t length = std::min<std::size_t>(page[at], kHelpLineSize - 1);
    length = std::min(length, page.size() - at - 1);
    lines[i].assign(reinterpret_cast<const char*>(page.data() + at + 1), length);
  }
  return lines;
}

HelpPage NotFoundPage(std::string_view programName) {
  HelpPage lines;
  lines[1] = "            Ooooopppss!!!";
  lines[4] = common::Cut("    Help file " + std::string(programName) + ".HLP not found", 40);
  lines[6] = common::Cut("    " + std::string(programName) + ".HLP must be located in", 40);
  lines[7] = "    same directory as this program.";
  return lines;
}

HelpPage NotAvailablePage() {
  HelpPage lines;
  lines[4] = "          Help not available.";
  return lines;
}

HelpPage LoadHelpPage(const HelpLocation& where, int page) {
  platform::DosFile file;
  if (!OpenHelpFile(where, file)) return NotFoundPage(where.programName);
  std::array<std::uint8_t, kHelpPageSize> bytes{};
  if (page < 0 || static_cast<std::uint64_t>(page) >= platform::FileSizeOrHalt(file))
    return NotAvailablePage();
  platform::SeekOrHalt(file, static_cast<std::uint64_t>(page));
  // A file that cannot be read to the end of the page shows no page; the
  // viewer never ends the program.
  if (!platform::TryReadOrHalt(file, bytes)) return NotAvailablePage();
  return DecodeHelpPage(bytes);
}

int HelpPageOfTopic(const MenuBar& bar, int topic) {
  const Menu& menu = CurrentMenu(bar);
  if (topic == 0) return menu.helpPage;
  // A topic the pull-down does not have names no page: the viewer shows
  // its not-available page rather than read past the rows.
  if (topic < 0 || static_cast<std::size_t>(topic) > menu.items.size()) return -1;
  return menu.items[static_cast<std::size_t>(topic - 1)].helpPage;
}

void ShowHelpTopic(Session& session, int topic) {
  HelpPage lines = LoadHelpPage(session.help, HelpPageOfTopic(session.bar, topic));
  textui::Kit& kit = session.kit;
  const textui::SavedScreen saved(kit, 1);
  textui::FillBox(kit, 18, 8, 62, 19, ' ', kHelpAttr);
  textui::FrameBox(kit, 18, 8, 62, 19, textui::Frame::kDoubleHorizontal, kHelpAttr);
  for (std::size_t i = 0; i < kHelpLines; ++i) textui::WriteAt(kit, 20, 9 + static_cast<int>(i), lines[i], kHelpAttr);
  textui::WriteCentred(kit, 19, " Press any key to continue ", kHelpAttr);
  textui::ReadKey(kit);
}

}  // namespace quillbox::menu
