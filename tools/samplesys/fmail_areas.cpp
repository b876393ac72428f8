// FMail's set-up and areas: FMAIL\FMail.CFG (revision byte 0x5E at 1, the
// boards and directories of the special areas) and FMAIL\FMail.AR
// (768-byte area records). Area names are echo tags in capitals; the
// folder titles come out in proper case. FMAIL116 holds the same system as
// FMail 1.16 keeps it: the same FMail.CFG, and an FMail.AR with a file
// header and 1024-byte records, so that both convert to the same folders.
#include <cstdint>
#include <iterator>
#include <string>
#include <string_view>

#include "samplesys/sample_layout.h"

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

void WriteConfig(SampleTree& tree, std::string_view dir) {
  Bytes b = Patterned(4096);
  b.U8(1, 0x5E);    // revision
  b.U16(474, 31);   // recovered
  b.U16(476, 30);   // bad echo
  b.U16(478, 0);    // duplicates: no board, so no folder
  ZPad(b, 608, "C:\\IM\\SENT\\", 48);
  ZPad(b, 656, "C:\\IM\\NETMAIL\\", 48);
  ZPad(b, 992, "C:\\FMAIL\\PERSONAL\\", 48);
  Save(tree, std::string(dir) + "FMail.CFG", b);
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

// The header: the version text, revNumber 0x0110 at 32, dataType 0x0402 (an
// area file) at 34, headerSize at 36, two time stamps at 38 and 42,
// totalRecords at 46, recordSize at 48. Each record: "AE" at 0, the name
// at 4 (51 bytes), options at 106, board at 172, AKA word at 233, the
// message kinds at 809.
constexpr std::uint16_t kHeaderSize = 50;
constexpr std::uint16_t kRecordSize = 1024;

void WriteHeaderedAreas(SampleTree& tree) {
  Bytes file = Patterned(kHeaderSize);
  ZPad(file, 0, "FMail Area File rev. 1.1\x1A", 32);
  file.U16(32, 0x0110).U16(34, 0x0402).U16(36, kHeaderSize);
  file.U32(38, SecondsSince1970(1997, 3, 2, 14, 5, 0)).U32(42, SecondsSince1970(1997, 3, 9, 20, 41, 0));
  file.U16(46, static_cast<std::uint16_t>(std::size(kAreas))).U16(48, kRecordSize);
  for (const Area& a : kAreas) {
    Bytes r = Patterned(kRecordSize);
    r.Raw(0, "AE");
    ZPad(r, 4, a.name, 51);
    r.U16(106, a.options).U16(172, a.board).U16(233, a.aka).U8(809, 0);
    file.Append(r);
  }
  Save(tree, "C:\\FMAIL116\\FMail.AR", file);
}

}  // namespace

void WriteFMailAreas(SampleTree& tree) {
  WriteConfig(tree, "C:\\FMAIL\\");
  MakeFolder(tree, "C:\\FMAIL\\PERSONAL\\");
  WriteAreas(tree);
  WriteConfig(tree, "C:\\FMAIL116\\");
  WriteHeaderedAreas(tree);
}

}  // namespace samplesys
