// Quillbox's RA conversion against dd writing the same Folder.Cfg with
// conv=fsync (in 64 KiB blocks): once with 100,000 areas in Messages.RA,
// once with 100,000 preserved folders (start-up's work file and the copy
// back). Then the FMail conversion of a 2 GiB sparse FMail.AR, 1,000 areas
// around one hole, against the same 1,000 areas in a file without the
// hole. Each prints the median of several runs, taking turns.
//
//   bench_quillbox [runs]
#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "bytes/byte_writer.h"
#include "support/bench_dir.h"
#include "support/timing.h"

namespace {

namespace fs = std::filesystem;
constexpr int kCount = 100000;
constexpr std::size_t kFolderSize = 122;

void WriteRepeated(const fs::path& path, const testsupport::Bytes& record, int count) {
  fs::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  for (int i = 0; i < count; ++i)
    out.write(reinterpret_cast<const char*>(record.data.data()), static_cast<std::streamsize>(record.size()));
}

// Folder.Cfg in `im` under whatever spelling it has: a new one is made as
// DOS spells it, FOLDER.CFG; one that was there keeps its name.
fs::path FolderCfgIn(const fs::path& im) {
  for (const auto& entry : fs::directory_iterator(im)) {
    std::string name = entry.path().filename().string();
    for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (name == "FOLDER.CFG") return entry.path();
  }
  return im / "Folder.Cfg";
}

// FD.Sys is not read by the conversion itself; C:\IM holds Folder.Cfg and
// C:\RA Messages.RA. The work file goes to the current folder, `work`.
void RunCase(const char* what, const testsupport::Bytes& area, int areas, const testsupport::Bytes& folder,
             int folders, int runs) {
  bench::BenchDir root("sidecar-bench-quillbox");
  fs::create_directories(root / "IM");
  fs::create_directories(root / "work");
  WriteRepeated(root / "RA/Messages.RA", area, areas);
  if (folders > 0) WriteRepeated(root / "IM/Folder.Cfg", folder, folders);
  setenv("DOSDRIVE_C", root.path.c_str(), 1);
  setenv("RA", "C:\\RA", 1);
  if (chdir((root / "work").c_str()) != 0) {
    std::perror("chdir");
    std::exit(2);
  }
  const std::vector<std::string> convert{CONVERT_RUN_PATH};
  bench::Require(convert);
  const fs::path result = FolderCfgIn(root / "IM");
  const std::uintmax_t expected = static_cast<std::uintmax_t>(areas + folders) * kFolderSize;
  if (!fs::exists(result) || fs::file_size(result) != expected) {
    std::fprintf(stderr, "%s: Folder.Cfg is not %ju bytes\n", what, expected);
    std::exit(2);
  }
  fs::copy_file(result, root / "Folder.Cfg.same");
  const std::vector<std::string> dd{"dd", "if=" + (root / "Folder.Cfg.same").string(),
                                    "of=" + (root / "dd.out").string(), "bs=64K", "conv=fsync", "status=none"};
  bench::Report(what, bench::MedianPair(convert, dd, runs), "dd conv=fsync");
  if (chdir("/") != 0) std::exit(2);
}

// FMail.CFG of revision 94 without special boards (the three netmail
// folders follow the areas), and FMail.AR without a header: 768-byte
// records, the board at 80, the options at 94, the name at 129. Each side
// has a drive C: of its own, so neither starts from the other's Folder.Cfg.
void RunFMailCase(int runs) {
  constexpr int kEach = 500;  // areas before the hole, and again after it
  constexpr std::uint64_t kRecord = 768;
  constexpr std::uint64_t kSparseSize = std::uint64_t{2} << 30;
  bench::BenchDir root("sidecar-bench-quillbox");
  fs::create_directories(root / "work");
  testsupport::Bytes config(4096, 0);
  config.U8(1, 94).Z(608, "C:\\FMAIL\\SENT\\", 48).Z(656, "C:\\FMAIL\\NET\\", 48).Z(992, "C:\\FMAIL\\PERS\\", 48);
  testsupport::Bytes area(kRecord, 0);
  area.U16(80, 1).U16(94, 0x0100).Z(129, "AN.ECHO.AREA.OF.SOME.LENGTH", 51);
  for (const char* drive : {"sparse", "dense"}) {
    fs::create_directories(root / drive / "IM");
    fs::create_directories(root / drive / "FMAIL");
    std::ofstream(root / drive / "FMAIL/FMail.CFG", std::ios::binary)
        .write(reinterpret_cast<const char*>(config.data.data()), static_cast<std::streamsize>(config.size()));
  }
  WriteRepeated(root / "dense/FMAIL/FMail.AR", area, 2 * kEach);
  // The same areas, the second half at the end of a 2 GiB file whose
  // middle was never written.
  const fs::path sparse = root / "sparse/FMAIL/FMail.AR";
  WriteRepeated(sparse, area, kEach);
  fs::resize_file(sparse, kSparseSize);
  {
    std::fstream out(sparse, std::ios::binary | std::ios::in | std::ios::out);
    out.seekp(static_cast<std::streamoff>((kSparseSize / kRecord - kEach) * kRecord));
    for (int i = 0; i < kEach; ++i)
      out.write(reinterpret_cast<const char*>(area.data.data()), static_cast<std::streamsize>(area.size()));
  }
  setenv("FMAIL", "C:\\FMAIL", 1);
  if (chdir((root / "work").c_str()) != 0) {
    std::perror("chdir");
    std::exit(2);
  }
  auto run = [&](const char* drive) {
    return std::vector<std::string>{"env", "DOSDRIVE_C=" + (root / drive).string(), CONVERT_RUN_PATH, "FMAIL"};
  };
  const std::uintmax_t expected = (2 * kEach + 3) * kFolderSize;
  for (const char* drive : {"sparse", "dense"}) {
    bench::Require(run(drive));
    const fs::path result = FolderCfgIn(root / drive / "IM");
    if (!fs::exists(result) || fs::file_size(result) != expected) {
      std::fprintf(stderr, "FMail, %s: Folder.Cfg is not %ju bytes\n", drive, expected);
      std::exit(2);
    }
  }
  bench::Report("quillbox FMail, 2 GiB sparse FMail.AR, 1,000 areas",
                bench::MedianPair(run("sparse"), run("dense"), runs), "the 1,000 areas alone");
  if (chdir("/") != 0) std::exit(2);
}

}  // namespace

int main(int argc, char** argv) {
  int runs = argc > 1 ? std::atoi(argv[1]) : 9;
  if (runs < 1) runs = 1;
  std::printf("Quillbox benchmark, median of %d runs each, taking turns\n", runs);

  // Messages.RA (224 bytes): the name at 4 (a length byte, up to 40), the
  // type at 45 and the message kinds at 46 (0: a local area).
  testsupport::Bytes area(224, 0);
  area.P(4, "A Message Area Of Some Length");
  // A Folder.Cfg record (122 bytes) whose attributes at 107 lack the bit
  // 0x10000000: a folder of the sysop's own, kept by every conversion.
  testsupport::Bytes preserved(kFolderSize, 0);
  preserved.Raw(0, "C:\\MAIL\\OWN\\").Raw(65, "Own Folder").U32(107, 0x00000004).U32(111, 0xFFFFFFFF).U32(115, 1);

  RunCase("quillbox RA, 100,000 areas (12.2 MB written)", area, kCount, preserved, 0, runs);
  RunCase("quillbox RA, 100,000 preserved folders", area, 0, preserved, kCount, runs);
  RunFMailCase(runs);
  return 0;
}
