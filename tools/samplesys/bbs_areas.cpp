// The message areas of the three BBSes: RA\Messages.RA (224-byte records),
// SBBS\Boards.BBS (70) and QBBS\MsgCfg.Dat (148). Each holds an unused
// slot (empty name); RemoteAccess also a removed area (flag bit 0x80).
// Type bytes: RemoteAccess 0 local, 1 netmail, 2 echomail; SuperBBS and
// QuickBBS 3 for echomail, QuickBBS 2 for another kind of local area.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "samplesys/sample_layout.h"

namespace samplesys {
namespace {

struct Area {
  std::string_view name;
  std::uint8_t type, kinds, flags, aka;
};

struct Source {
  std::string_view file;
  std::size_t record_size, name_at, name_capacity, type_at, kinds_at, aka_at;
  std::size_t flags_at;  // 0: the source has no flag byte
  std::vector<Area> areas;
};

const Source kSources[] = {
    {"C:\\RA\\Messages.RA", 224, 4, 40, 45, 46, 143, 47,
     {{"General Chat", 0, 2, 0x01, 0},
      {"Netmail", 1, 1, 0x05, 0},
      {"", 0, 0, 0, 0},
      {"International Sysop Chat", 2, 2, 0x01, 0},
      {"Old Files Echo (removed)", 2, 2, 0x81, 0},
      {"IM Support Echo", 2, 3, 0x01, 1},
      {"Ask The Sysop", 0, 1, 0x00, 0},
      {"InterMail and RemoteAccess Help Desk 2.x", 2, 0, 0x01, 2}}},
    {"C:\\SBBS\\Boards.BBS", 70, 0, 30, 44, 45, 69, 0,
     {{"Local Messages", 0, 2, 0, 0},
      {"Netmail", 1, 1, 0, 0},
      {"", 0, 0, 0, 0},
      {"Sysop Echo (FidoNet)", 3, 3, 0, 1},
      {"Swedish Chat", 3, 0, 0, 0},
      {"Wanted & For Sale", 0, 3, 0, 0}}},
    {"C:\\QBBS\\MsgCfg.Dat", 148, 0, 30, 41, 42, 45, 0,
     {{"Main Board", 0, 0, 0, 0},
      {"Netmail", 1, 1, 0, 0},
      {"Local Conference", 2, 3, 0, 0},
      {"", 0, 0, 0, 0},
      {"InterMail Echo", 3, 2, 0, 1},
      {"QuickBBS Support", 3, 3, 0, 2}}},
};

void WriteSource(SampleTree& tree, const Source& s) {
  Bytes file;
  for (const Area& a : s.areas) {
    Bytes r = Patterned(s.record_size);
    PPad(r, s.name_at, a.name, s.name_capacity);
    r.U8(s.type_at, a.type).U8(s.kinds_at, a.kinds).U8(s.aka_at, a.aka);
    if (s.flags_at != 0) r.U8(s.flags_at, a.flags);
    file.Append(r);
  }
  Save(tree, s.file, file);
}

}  // namespace

void WriteBbsAreas(SampleTree& tree) {
  for (const Source& s : kSources) WriteSource(tree, s);
}

}  // namespace samplesys
