// Callmark in RA mode over a LastCall.BBS of 1,000,000 records whose match
// is the last one, against cat of the same file; and a whole fax-mode run
// against /bin/true, as a start-up ratio.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <vector>

#include "support/byte_writer.h"
#include "support/timing.h"

namespace fs = std::filesystem;

int main(int argc, char** argv) {
  // Also the number of timings per command: with the default of 9, MedianPair sorts them and takes
  // index 4, the fifth smallest.
  int runs = argc > 1 ? std::atoi(argv[1]) : 9;
  fs::path root = fs::temp_directory_path() / "sidecar-bench-callmark";
  // The folder name is fixed, so whatever an earlier run left there must go before the tree is
  // built anew.
  fs::remove_all(root);
  fs::create_directories(root / "IM/SYSTEM");
  fs::create_directories(root / "RA");

  testsupport::Bytes fdSys(14699, 0);
  fdSys.Z(9406, "C:\\IM\\SYSTEM", 71);
  testsupport::WriteFile(root / "IM/FD.Sys", fdSys);
  testsupport::WriteFile(root / "IM/SYSTEM/LastCall.IM", testsupport::Bytes(84, 0));
  testsupport::WriteFile(root / "IM/SYSTEM/Inbound.HIS", testsupport::Bytes(0));

  // 1,000,000 callers on line 2, then the one caller of line 1.
  {
    // The inner scope closes and flushes the stream before the first command reads the file.
    std::ofstream out(root / "RA/LastCall.BBS", std::ios::binary);
    testsupport::Bytes other(118, 0);
    other.U8(0, 2).P(1, "Somebody Else").P(73, "Elsewhere").U16(99, 5).U16(101, 1);
    testsupport::Bytes last(118, 0);
    last.U8(0, 1).P(1, "The Last Caller").P(73, "Here").U16(99, 7).U16(101, 2);
    std::vector<std::uint8_t> block;
    for (int i = 0; i < 10000; ++i) block.insert(block.end(), other.data.begin(), other.data.end());
    // 99 blocks of 10,000 records make 990,000; the 9,999 single records and the last one below
    // bring the file to exactly 1,000,000 records of 118 bytes.
    for (int i = 0; i < 99; ++i) out.write(reinterpret_cast<const char*>(block.data()), static_cast<std::streamsize>(block.size()));
    for (int i = 0; i < 9999; ++i) out.write(reinterpret_cast<const char*>(other.data.data()), 118);
    out.write(reinterpret_cast<const char*>(last.data.data()), 118);
  }

  // Child processes inherit these variables, so they must be set before the first timing.
  setenv("DOSDRIVE_C", root.c_str(), 1);
  setenv("IM", "C:\\IM", 1);
  setenv("RA", "C:\\RA", 1);
  // cat gets the host path, since it knows nothing of DOS names.
  std::string callers = (root / "RA/LastCall.BBS").string();
  std::printf("Callmark benchmark, median of %d runs each, taking turns\n", runs);
  bench::Report("callmark #1 RA, 1,000,000 records (118 MB)",
                bench::MedianPair({CALLMARK_PATH, "#1", "RA"}, {"cat", callers}, runs), "cat of the file");
  // Five times as many runs, 45 by default, because such short timings scatter more.
  bench::Report("callmark #1 FAX (a whole run)", bench::MedianPair({CALLMARK_PATH, "#1", "FAX"}, {"/bin/true"}, runs * 5),
                "/bin/true");
  fs::remove_all(root);
  return 0;
}
