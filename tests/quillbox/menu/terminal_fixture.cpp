// quillbox_terminal_fixture <folder>: the system the terminal test runs
// Quillbox against, written from raw bytes. <folder> stands for drive C:.
//   IM/FD.Sys          SystemDirectory C:\IM
//   IM/Folder.Cfg      two converted folders and one folder made by hand
//   RA/Messages.RA     General, an empty record, a skipped record, Fido
//   expected/Folder.Cfg  what a RemoteAccess conversion must write
//   work/              the current directory of the run
#include <cstdio>
#include <filesystem>

#include "bytes/byte_writer.h"
#include "support/fd_sys.h"

namespace {

using testsupport::Bytes;

Bytes Folder(std::string_view title, std::uint16_t board, std::uint32_t attributes, std::uint8_t aka) {
  Bytes b(122);
  b.Raw(65, title);
  b.U32(107, attributes).U32(111, 0xFFFFFFFF).U32(115, 1).U8(119, aka).U16(120, board);
  return b;
}

Bytes RaArea(std::string_view name, std::uint8_t type, std::uint8_t kinds, std::uint8_t flags, std::uint8_t aka) {
  Bytes b(224);
  b.P(4, name).U8(45, type).U8(46, kinds).U8(47, flags).U8(143, aka);
  return b;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: quillbox_terminal_fixture <folder>\n");
    return 2;
  }
  const std::filesystem::path root = argv[1];
  std::filesystem::create_directories(root / "work");
  testsupport::WriteFile(root / "IM" / "FD.Sys", testsupport::FdSys({{testsupport::kFdSysSystemDirectory, "C:\\IM"}}));
  Bytes byHand = Folder("Sysop's Private Mail", 50, 0x00000004, 0).Raw(0, "C:\\MAIL\\PRIVATE\\");
  testsupport::WriteFile(root / "IM" / "Folder.Cfg",
                         Folder("Old General", 1, 0x50000014, 1).Append(byHand).Append(Folder("Old Echo", 2, 0x98000006, 1)));
  testsupport::WriteFile(root / "RA" / "Messages.RA", RaArea("General", 0, 0, 0, 1)
                                                          .Append(RaArea("", 0, 0, 0, 0))
                                                          .Append(RaArea("Gone", 2, 0, 0x80, 0))
                                                          .Append(RaArea("Fido", 1, 3, 0, 2)));
  testsupport::WriteFile(root / "expected" / "Folder.Cfg",
                         Folder("General", 1, 0x50000014, 1).Append(Folder("Fido", 4, 0x98000026, 2)).Append(byHand));
  return 0;
}
