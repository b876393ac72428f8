// Grabwise's directory search against find(1) over the same folders:
// 50 request folders of 2,000 files each, a request for *.ZIP that
// matches a tenth of them. Prints the best of several runs of each and
// the ratio grabwise / find (1.5 or less is the aim).
//
//   grabwise_bench [path-to-grabwise] [runs]
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;

constexpr int kFolders = 50;
constexpr int kFilesPerFolder = 2000;

void WriteBytes(const fs::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// FD.Sys: SystemDirectory at 9406, FileRequestDirectoryList at 1060,
// FileRequestAliasList at 1131 (left empty), each a zero-ended text of 71.
std::string FdSys() {
  std::string b(14699, '\0');
  auto put = [&b](std::size_t at, const std::string& text) { b.replace(at, text.size(), text); };
  put(9406, "C:\\IM");
  put(1060, "C:\\IM\\REQDIRS.LST");
  return b;
}

std::string FolderName(int i) {
  char name[16];
  std::snprintf(name, sizeof name, "AREA%02d", i);
  return name;
}

void BuildTree(const fs::path& root) {
  fs::create_directories(root / "IM");
  WriteBytes(root / "IM" / "FD.Sys", FdSys());
  std::string list;
  for (int d = 0; d < kFolders; ++d) {
    fs::path dir = root / "FILES" / FolderName(d);
    fs::create_directories(dir);
    list += "C:\\FILES\\" + FolderName(d) + "\r\n";
    for (int f = 0; f < kFilesPerFolder; ++f) {
      char name[32];
      // Every tenth file is an archive; the case varies as on a real disk.
      if (f % 10 == 0)
        std::snprintf(name, sizeof name, f % 20 == 0 ? "FILE%04d.ZIP" : "file%04d.zip", f);
      else
        std::snprintf(name, sizeof name, "FILE%04d.%s", f, f % 3 == 0 ? "ARJ" : "TXT");
      WriteBytes(dir / name, "x");
    }
  }
  WriteBytes(root / "IM" / "REQDIRS.LST", list);
}

// Runs a command with its output sent to `outPath`; returns the seconds taken.
double RunOnce(const std::vector<std::string>& args, const char* outPath) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, outPath, O_WRONLY | O_CREAT | O_TRUNC, 0644);
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  auto start = std::chrono::steady_clock::now();
  pid_t pid = 0;
  if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) {
    std::perror(argv[0]);
    std::exit(2);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  auto stop = std::chrono::steady_clock::now();
  posix_spawn_file_actions_destroy(&actions);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    std::fprintf(stderr, "%s ended with status %d\n", argv[0], status);
    std::exit(2);
  }
  return std::chrono::duration<double>(stop - start).count();
}

double Best(const std::vector<std::string>& args, int runs) {
  double best = 1e9;
  for (int i = 0; i < runs; ++i) best = std::min(best, RunOnce(args, "/dev/null"));
  return best;
}

std::size_t CountLines(const fs::path& path, const std::string& containing) {
  std::ifstream in(path);
  std::size_t n = 0;
  for (std::string line; std::getline(in, line);)
    if (line.find(containing) != std::string::npos) ++n;
  return n;
}

}  // namespace

int main(int argc, char** argv) {
  std::string grabwise = argc > 1 ? argv[1] : GRABWISE_PATH;
  int runs = argc > 2 ? std::atoi(argv[2]) : 15;
  if (runs < 1) runs = 1;

  char pattern[] = "/tmp/grabwise-bench-XXXXXX";
  if (mkdtemp(pattern) == nullptr) {
    std::perror("mkdtemp");
    return 2;
  }
  fs::path root = pattern;
  BuildTree(root);
  setenv("DOSDRIVE_C", root.c_str(), 1);
  setenv("IM", "C:\\IM", 1);

  std::vector<std::string> grab{grabwise, "*.ZIP"};
  std::vector<std::string> find{"/usr/bin/find"};
  for (int d = 0; d < kFolders; ++d) find.push_back((root / "FILES" / FolderName(d)).string());
  for (const char* a : {"-maxdepth", "1", "-iname", "*.zip"}) find.emplace_back(a);

  // Both must find the same files before their times mean anything.
  fs::path grabOut = root / "grabwise.out", findOut = root / "find.out";
  RunOnce(grab, grabOut.c_str());
  RunOnce(find, findOut.c_str());
  std::size_t grabCount = CountLines(grabOut, ".ZIP"), findCount = CountLines(findOut, "/");
  const std::size_t expected = kFolders * kFilesPerFolder / 10;
  if (grabCount != expected || findCount != expected) {
    std::fprintf(stderr, "found %zu (grabwise) and %zu (find), expected %zu\n", grabCount, findCount, expected);
    return 2;
  }

  // Warm the page cache alike, then take the best of `runs` for each.
  double grabTime = Best(grab, runs);
  double findTime = Best(find, runs);
  std::printf("grabwise *.ZIP over %d folders of %d files (%zu found)\n", kFolders, kFilesPerFolder, expected);
  std::printf("  grabwise  %8.2f ms\n", grabTime * 1000);
  std::printf("  find      %8.2f ms\n", findTime * 1000);
  std::printf("  ratio grabwise/find: %.2f (aim: 1.50 or less)\n", grabTime / findTime);

  std::error_code ec;
  fs::remove_all(root, ec);
  return 0;
}
