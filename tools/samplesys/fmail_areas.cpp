// FMail's set-up and areas: FMAIL\FMail.CFG (revision byte 0x5E at 1, the
// boards and directories of the special areas) and FMAIL\FMail.AR
// (768-byte area records). Area names are echo tags in capitals; the
// folder titles come out in proper case.
#include <cstdint>
#include <string>
#include <string_view>

#include "sample_layout.h"

namespace samplesys {
namespace {

// Option bits: 0x0010 private messages allowed, 0x0100 set for echo
// areas, 0x0200 removed area (no folder).
struct Area {
  std::string_view name;
  std::uint16_t board;
  std::uint8_t aka;
  std::uint16_t options;
};

constexpr Area kAreas[] = {
    {"INTERMAIL", 40, 0, 0x0100},
    {"RA_UTIL.SUPPORT", 41, 0, 0x0110},
    {"4DOS TALK", 42, 1, 0x0100},
    {"SWE.SYSOP CHAT", 43, 1, 0x0000},
    {"DEAD.ECHO", 44, 0, 0x0300},
    {"FMAIL_HELP", 45, 2, 0x0010},
};

void WriteConfig(SampleTree& tree) {
  Bytes b = Patterned(4096);
  b.U8(1, 0x5E);    // revision
  b.U16(474, 31);   // recovered
  b.U16(476, 30);   // bad echo
  b.U16(478, 0);    // duplicates: no board, so no folder
  ZPad(b, 608, "C:\\IM\\SENT\\", 48);
  ZPad(b, 656, "C:\\IM\\NETMAIL\\", 48);
  ZPad(b, 992, "C:\\FMAIL\\PERSONAL\\", 48);
  Save(tree, "C:\\FMAIL\\FMail.CFG", b);
  MakeFolder(tree, "C:\\FMAIL\\PERSONAL\\");
}

void WriteAreas(SampleTree& tree) {
  Bytes file;
  for (const Area& a : kAreas) {
    Bytes r = Patterned(768);
    r.U16(80, a.board).U8(82, a.aka).U16(94, a.options);
    ZPad(r, 129, a.name, 51);
    file.Append(r);
  }
  Save(tree, "C:\\FMAIL\\FMail.AR", file);
}

}  // namespace

void WriteFMailAreas(SampleTree& tree) {
  WriteConfig(tree);
  WriteAreas(tree);
}

}  // namespace samplesys
