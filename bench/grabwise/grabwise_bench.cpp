// Grabwise against the tools that do only the search it stands for:
//  - a directory search where a tenth of the files match (50 folders of
//    2,000 files), and one where every file matches (10 folders of 1,000),
//    both against find -iname over the same folders;
//  - an alias list of 100,000 lines whose last line is the match, against
//    grep -i -m1 of that line.
// Each case prints the median of several runs, taking turns, and the ratio.
//
//   grabwise_bench [runs]
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "support/bench_dir.h"
#include "support/timing.h"

namespace {

namespace fs = std::filesystem;

void WriteBytes(const fs::path& path, const std::string& bytes) {
  fs::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// FD.Sys: SystemDirectory at 9406, FileRequestDirectoryList at 1060,
// FileRequestAliasList at 1131, each a zero-ended text of 71.
std::string FdSys(const std::string& directoryList, const std::string& aliasList) {
  std::string b(14699, '\0');
  auto put = [&b](std::size_t at, const std::string& text) { b.replace(at, text.size(), text); };
  put(9406, "C:\\IM");
  put(1060, directoryList);
  put(1131, aliasList);
  return b;
}

std::string Numbered(const char* format, int i) {
  char text[32];
  std::snprintf(text, sizeof text, format, i);
  return text;
}

std::size_t CountLines(const fs::path& path, const std::string& containing) {
  std::ifstream in(path);
  std::size_t n = 0;
  for (std::string line; std::getline(in, line);)
    if (line.find(containing) != std::string::npos) ++n;
  return n;
}

// A system whose request folders are `folders` × `files`; `matching(f)`
// tells which files are archives. Returns the find command for them.
std::vector<std::string> DirectoryCase(const fs::path& root, int folders, int files, bool (*matching)(int)) {
  std::string list;
  std::vector<std::string> find{"/usr/bin/find"};
  for (int d = 0; d < folders; ++d) {
    const std::string name = Numbered("AREA%02d", d);
    fs::path dir = root / "FILES" / name;
    fs::create_directories(dir);
    list += "C:\\FILES\\" + name + "\r\n";
    find.push_back(dir.string());
    for (int f = 0; f < files; ++f) {
      // The case varies as on a real disk.
      std::string file = matching(f) ? Numbered(f % 2 == 0 ? "FILE%04d.ZIP" : "file%04d.zip", f)
                                     : Numbered(f % 3 == 0 ? "FILE%04d.ARJ" : "FILE%04d.TXT", f);
      WriteBytes(dir / file, "x");
    }
  }
  WriteBytes(root / "IM/REQDIRS.LST", list);
  WriteBytes(root / "IM/FD.Sys", FdSys("C:\\IM\\REQDIRS.LST", ""));
  for (const char* a : {"-maxdepth", "1", "-iname", "*.zip"}) find.emplace_back(a);
  return find;
}

void RunDirectoryCase(const char* what, int folders, int files, bool (*matching)(int), std::size_t expected,
                      int runs) {
  bench::BenchDir root("sidecar-bench-grabwise");
  std::vector<std::string> find = DirectoryCase(root.path, folders, files, matching);
  setenv("DOSDRIVE_C", root.path.c_str(), 1);
  setenv("IM", "C:\\IM", 1);
  std::vector<std::string> grab{GRABWISE_PATH, "*.ZIP"};

  // Both must find the same files before their times mean anything.
  const std::string grabOut = (root / "grabwise.out").string(), findOut = (root / "find.out").string();
  bench::Require(grab, 0, grabOut);
  bench::Require(find, 0, findOut);
  std::size_t grabCount = CountLines(grabOut, ".ZIP"), findCount = CountLines(findOut, "/");
  if (grabCount != expected || findCount != expected) {
    std::fprintf(stderr, "found %zu (grabwise) and %zu (find), expected %zu\n", grabCount, findCount, expected);
    std::exit(2);
  }
  bench::Report(what, bench::MedianPair(grab, find, runs), "find -iname");
}

bool EveryTenth(int f) { return f % 10 == 0; }
bool Every(int) { return true; }

void RunAliasCase(int runs) {
  constexpr int kLines = 100000;
  bench::BenchDir root("sidecar-bench-grabwise");
  std::string list;
  list.reserve(kLines * 40);
  for (int i = 0; i < kLines; ++i) list += Numbered("ALIAS%06d", i) + " C:\\FILES\\" + Numbered("F%06d.ZIP", i) + "\r\n";
  WriteBytes(root / "IM/ALIASES.LST", list);
  WriteBytes(root / "IM/FD.Sys", FdSys("", "C:\\IM\\ALIASES.LST"));
  WriteBytes(root / "FILES" / Numbered("F%06d.ZIP", kLines - 1), "x");
  setenv("DOSDRIVE_C", root.path.c_str(), 1);
  setenv("IM", "C:\\IM", 1);

  const std::string wanted = Numbered("alias%06d", kLines - 1);
  std::vector<std::string> grab{GRABWISE_PATH, wanted};
  std::vector<std::string> grep{"grep", "-i", "-m1", wanted + " ", (root / "IM/ALIASES.LST").string()};
  const std::string grabOut = (root / "grabwise.out").string();
  bench::Require(grab, 0, grabOut);
  bench::Require(grep, 0);
  if (CountLines(grabOut, Numbered("F%06d.ZIP", kLines - 1)) != 1) {
    std::fprintf(stderr, "grabwise did not find the alias on the last line\n");
    std::exit(2);
  }
  bench::Report("grabwise, alias list of 100,000 lines (last matches)", bench::MedianPair(grab, grep, runs),
                "grep -i -m1");
}

}  // namespace

int main(int argc, char** argv) {
  int runs = argc > 1 ? std::atoi(argv[1]) : 15;
  if (runs < 1) runs = 1;
  std::printf("Grabwise benchmark, median of %d runs each, taking turns\n", runs);
  RunDirectoryCase("grabwise *.ZIP, 50 x 2,000 files, a tenth match", 50, 2000, EveryTenth, 50 * 200, runs);
  RunDirectoryCase("grabwise *.ZIP, 10 x 1,000 files, all match", 10, 1000, Every, 10 * 1000, runs);
  RunAliasCase(runs);
  return 0;
}
