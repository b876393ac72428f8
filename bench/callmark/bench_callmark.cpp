// Callmark over caller files of 1,000,000 records against tail(1) of the
// one record it needs: SBBS (the last of Callers.BBS, 154 bytes) and RA
// (the last record of the node in LastCall.BBS, 118 bytes, here the last
// one). Then a whole fax-mode run against /bin/true, as a start-up ratio.
//
//   bench_callmark [runs]
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "bytes/byte_writer.h"
#include "support/bench_dir.h"
#include "support/timing.h"

namespace {

constexpr int kRecords = 1000000;

// `count - 1` copies of `other`, then `last`, written in large blocks.
void WriteCallers(const std::filesystem::path& path, const testsupport::Bytes& other, const testsupport::Bytes& last,
                  int count) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  std::vector<std::uint8_t> block;
  constexpr int kPerBlock = 10000;
  for (int i = 0; i < kPerBlock; ++i) block.insert(block.end(), other.data.begin(), other.data.end());
  int left = count - 1;
  for (; left >= kPerBlock; left -= kPerBlock)
    out.write(reinterpret_cast<const char*>(block.data()), static_cast<std::streamsize>(block.size()));
  for (; left > 0; --left)
    out.write(reinterpret_cast<const char*>(other.data.data()), static_cast<std::streamsize>(other.size()));
  out.write(reinterpret_cast<const char*>(last.data.data()), static_cast<std::streamsize>(last.size()));
}

}  // namespace

int main(int argc, char** argv) {
  int runs = argc > 1 ? std::atoi(argv[1]) : 9;
  if (runs < 1) runs = 1;
  bench::BenchDir root("sidecar-bench-callmark");

  // FD.Sys: SystemDirectory at 9406, a zero-ended text of 71.
  testsupport::Bytes fdSys(14699, 0);
  fdSys.Z(9406, "C:\\IM\\SYSTEM", 71);
  testsupport::WriteFile(root / "IM/FD.Sys", fdSys);
  testsupport::WriteFile(root / "IM/SYSTEM/LastCall.IM", testsupport::Bytes(84, 0));
  testsupport::WriteFile(root / "IM/SYSTEM/Inbound.HIS", testsupport::Bytes(0));

  // LastCall.BBS (118 bytes): line at 0, name at 1, city at 73, words at
  // 99 and 101. 999,999 callers on line 2, then the one caller of line 1.
  testsupport::Bytes raOther(118, 0), raLast(118, 0);
  raOther.U8(0, 2).P(1, "Somebody Else").P(73, "Elsewhere").U16(99, 5).U16(101, 1);
  raLast.U8(0, 1).P(1, "The Last Caller").P(73, "Here").U16(99, 7).U16(101, 2);
  std::filesystem::create_directories(root / "RA");
  WriteCallers(root / "RA/LastCall.BBS", raOther, raLast, kRecords);

  // Callers.BBS (154 bytes): name at 0, city at 72, line at 98, byte 99,
  // word 100, the SUPER text at 102.
  testsupport::Bytes sbbsOther(154, 0), sbbsLast(154, 0);
  sbbsOther.P(0, "Somebody Else").P(72, "Elsewhere").U8(98, 2).U8(99, 3).U16(100, 5);
  sbbsLast.P(0, "The Last Caller").P(72, "Here").U8(98, 1).U8(99, 4).U16(100, 7).P(102, "12:34:56");
  std::filesystem::create_directories(root / "SBBS");
  WriteCallers(root / "SBBS/Callers.BBS", sbbsOther, sbbsLast, kRecords);

  setenv("DOSDRIVE_C", root.path.c_str(), 1);
  setenv("IM", "C:\\IM", 1);
  setenv("RA", "C:\\RA", 1);
  setenv("SBBS", "C:\\SBBS", 1);
  const std::string ra = (root / "RA/LastCall.BBS").string();
  const std::string sbbs = (root / "SBBS/Callers.BBS").string();
  const std::vector<std::string> callmarkRa{CALLMARK_PATH, "#1", "RA"}, callmarkSbbs{CALLMARK_PATH, "#1", "SBBS"},
      callmarkFax{CALLMARK_PATH, "#1", "FAX"};
  for (const auto* run : {&callmarkRa, &callmarkSbbs, &callmarkFax}) bench::Require(*run);

  std::printf("Callmark benchmark, median of %d runs each, taking turns\n", runs);
  bench::Report("callmark #1 SBBS, 1,000,000 records (154 MB)",
                bench::MedianPair(callmarkSbbs, {"tail", "-c", "154", sbbs}, runs), "tail -c 154");
  bench::Report("callmark #1 RA, 1,000,000 records (118 MB)",
                bench::MedianPair(callmarkRa, {"tail", "-c", "118", ra}, runs), "tail -c 118");
  bench::Report("callmark #1 FAX (a whole run)", bench::MedianPair(callmarkFax, {"/bin/true"}, runs * 5), "/bin/true");
  return 0;
}
