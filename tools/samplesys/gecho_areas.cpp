// GEcho's set-up and areas: GE\Setup.GE (system file revision 2, the
// boards and directories of the special areas), GE\AreaFile.GE (a header,
// then 256-byte area records) and GE\AreaFile.GEX (10-byte index entries,
// in the order of the area names, not of the records).
#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "samplesys/sample_layout.h"

namespace samplesys {
namespace {

constexpr std::size_t kHeaderSize = 32;
constexpr std::size_t kRecordSize = 256;

// Option bits: 0x0004 passive and 0x0010 removed (no folder), 0x0400 an
// area kept as *.MSG files in its directory.
struct Area {
  std::string_view name, directory;
  std::uint16_t board, options;
  std::uint8_t selector, aka, type;  // type 0 echomail, 1 netmail, 2 local
};

constexpr Area kAreas[] = {
    {"NETMAIL", "C:\\IM\\NETMAIL\\", 0, 0x0000, 0, 0, 1},
    {"INTERMAIL", "C:\\IM\\MSG\\INTERMAIL\\", 10, 0x0400, 1, 0, 0},
    {"SWE_SYSOP", "", 11, 0x0401, 1, 1, 0},
    {"R20_FIDONEWS", "", 12, 0x0404, 1, 0, 0},
    {"LOCAL_NEWS", "C:\\IM\\MSG\\LOCAL\\", 13, 0x0400, 1, 0, 2},
    {"JAM_TEST", "C:\\IM\\JAM\\TEST\\", 0, 0x0000, 2, 2, 0},
    {"OLD_ECHO", "", 14, 0x0410, 1, 0, 0},
};

void WriteSetup(SampleTree& tree) {
  Bytes b = Patterned(6144);
  b.U8(0, 2);    // system file revision
  b.U8(10, 20);  // bad echo board
  b.U8(11, 0);   // duplicates: no board, so no folder
  b.U8(12, 0);   // recovered: no board
  ZPad(b, 3701, "C:\\IM\\NETMAIL\\", 53);
  ZPad(b, 3754, "C:\\IM\\SENT\\", 53);
  ZPad(b, 3863, "C:\\GE\\BAD\\", 53);
  b.U8(4099, 23);  // personal
  b.U8(4115, 0);   // received netmail
  b.U8(4116, 22);  // sent netmail
  ZPad(b, 4739, "C:\\GE\\PERSONAL\\", 53);
  Save(tree, "C:\\GE\\Setup.GE", b);
  MakeFolder(tree, "C:\\GE\\BAD\\");
  MakeFolder(tree, "C:\\GE\\PERSONAL\\");
}

void WriteAreaFile(SampleTree& tree) {
  Bytes b = Patterned(kHeaderSize);
  b.U16(0, kHeaderSize).U16(2, kRecordSize).U16(4, static_cast<std::uint16_t>(std::size(kAreas)));
  for (const Area& a : kAreas) {
    Bytes r = Patterned(kRecordSize);
    ZPad(r, 0, a.name, 40);
    ZPad(r, 112, a.directory, 51);
    r.U16(224, a.board).U16(227, a.options);
    r.U8(229, a.selector).U8(230, a.aka).U8(241, a.type);
    b.Append(r);
    if (!a.directory.empty()) MakeFolder(tree, a.directory);
  }
  Save(tree, "C:\\GE\\AreaFile.GE", b);
}

void WriteIndex(SampleTree& tree) {
  std::vector<std::size_t> order(std::size(kAreas));
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::sort(order.begin(), order.end(), [](std::size_t x, std::size_t y) { return kAreas[x].name < kAreas[y].name; });
  Bytes index;
  for (std::size_t i : order) {
    Bytes e = Patterned(10);
    e.U32(6, static_cast<std::uint32_t>(kHeaderSize + kRecordSize * i));
    index.Append(e);
  }
  Save(tree, "C:\\GE\\AreaFile.GEX", index);
}

}  // namespace

void WriteGEchoAreas(SampleTree& tree) {
  WriteSetup(tree);
  WriteAreaFile(tree);
  WriteIndex(tree);
}

}  // namespace samplesys
