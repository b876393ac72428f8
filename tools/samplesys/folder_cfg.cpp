// SYSTEM\Folder.Cfg, the mailer's message folders: 122-byte records. The
// folders with bit 0x10000000 clear in their attributes are the mailer's
// own (netmail, sysop folders) and survive a BBS conversion; the others
// look like the output of an earlier RemoteAccess conversion.
#include <cstdint>
#include <string>
#include <string_view>

#include "samplesys/sample_layout.h"

namespace samplesys {
namespace {

struct Folder {
  std::string_view path;
  std::string_view title;
  std::uint32_t attributes;
  std::uint8_t aka;
  std::uint16_t board;
};

constexpr Folder kFolders[] = {
    {"C:\\IM\\NETMAIL\\", "Netmail", 0x80000006, 0, 0},
    {"", "General Chat", 0x50000004, 0, 1},
    {"", "Netmail (RA)", 0x98000016, 0, 2},
    {"C:\\IM\\MAIL\\SYSOP\\", "Sysop Notes", 0x00000004, 0, 0},
    {"", "International Sysop Chat", 0x90000006, 0, 4},
    {"", "IM Support Echo", 0x90000026, 1, 6},
    {"C:\\IM\\MAIL\\PERSONAL\\", "Personal Mail", 0x80000006, 0, 0},
    {"", "Ask The Sysop", 0x50000014, 0, 7},
    {"C:\\IM\\MAIL\\NORDNET\\", "NordNet Netmail", 0x88000006, 2, 0},
};

}  // namespace

void WriteFolderCfg(SampleTree& tree) {
  Bytes file;
  for (const Folder& f : kFolders) {
    Bytes r(122);
    ZPad(r, 0, f.path, 65);
    ZPad(r, 65, f.title, 41);
    r.U8(106, 0);  // AreaSelector
    r.U32(107, f.attributes);
    r.U32(111, 0xFFFFFFFF);  // PresetA
    r.U32(115, 1);           // PresetB
    r.U8(119, f.aka);
    r.U16(120, f.board);
    file.Append(r);
  }
  for (const Folder& f : kFolders)
    if (!f.path.empty()) MakeFolder(tree, f.path);
  Save(tree, std::string(kSystemDir) + "Folder.Cfg", file);
}

}  // namespace samplesys
