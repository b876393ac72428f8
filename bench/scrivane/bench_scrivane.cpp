// Scrivane with a Modem.001 announcing and holding 65,535 connect strings,
// against dd writing the same IntrMail.TCF with conv=fsync (in 64 KiB
// blocks). Prints the median of several runs, taking turns.
//
//   bench_scrivane [runs]
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "bytes/byte_writer.h"
#include "support/bench_dir.h"
#include "support/timing.h"

int main(int argc, char** argv) {
  int runs = argc > 1 ? std::atoi(argv[1]) : 9;
  if (runs < 1) runs = 1;
  constexpr int kStrings = 65535;
  bench::BenchDir root("sidecar-bench-scrivane");

  // FD.Sys (14,699 bytes): SystemDirectory at 9406, a zero-ended text of 71.
  testsupport::Bytes fdSys(14699, 0);
  fdSys.Z(9406, "C:\\IM\\SYSTEM\\", 71);
  testsupport::WriteFile(root / "IM/FD.Sys", fdSys);
  // Modem.001: the 819-byte block, the name at 647, the count at 698, the
  // dial control file at 700; then 59-byte records: the text at 0 (49),
  // bytes at 49 and 50, signed double words at 51 and 55.
  testsupport::Bytes modem(819, 0);
  modem.Z(647, "Bench Modem", 51).U16(698, kStrings).Z(700, "DIAL1.CTL", 119);
  for (int i = 0; i < kStrings; ++i) {
    testsupport::Bytes record(59, 0);
    record.Z(0, "CONNECT " + std::to_string(300 + i) + "/ARQ/V42BIS", 49)
        .U8(49, static_cast<std::uint8_t>(i))
        .U8(50, static_cast<std::uint8_t>(i >> 8))
        .U32(51, static_cast<std::uint32_t>(i * 7))
        .U32(55, static_cast<std::uint32_t>(-i));
    modem.Append(record);
  }
  testsupport::WriteFile(root / "IM/SYSTEM/Modem.001", modem);

  setenv("DOSDRIVE_C", root.path.c_str(), 1);
  setenv("IM", "C:\\IM", 1);
  setenv("TZ", "UTC", 1);
  const std::vector<std::string> scrivane{SCRIVANE_PATH};
  bench::Require(scrivane);
  // A new export is made as DOS spells a new file.
  const auto result = root / "IM/INTRMAIL.TCF";
  if (!std::filesystem::exists(result) || std::filesystem::file_size(result) < 65535u * 80) {
    std::fprintf(stderr, "IntrMail.TCF does not hold the connect strings\n");
    return 2;
  }
  std::filesystem::copy_file(result, root / "IntrMail.same");
  const std::vector<std::string> dd{"dd", "if=" + (root / "IntrMail.same").string(),
                                    "of=" + (root / "dd.out").string(), "bs=64K", "conv=fsync", "status=none"};
  std::printf("Scrivane benchmark, median of %d runs each, taking turns\n", runs);
  bench::Report("scrivane, 65,535 connect strings", bench::MedianPair(scrivane, dd, runs), "dd conv=fsync");
  return 0;
}
