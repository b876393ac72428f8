// What every fuzz target shares: a sample installation in a temp folder
// made once per process (drive C: and the mailer's, BBSes' and tossers'
// variables point into it), writing an input over one of its files, and
// running a program body in-process with its output kept quiet.
// scripts/fuzz points TMPDIR at a memory-backed folder of each target's.
#pragma once

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "common/platform/console.h"
#include "common/platform/program.h"
#include "samplesys/samplesys.h"
#include "support/program_run.h"

namespace fuzzsupport {

// The pieces of one input that stand for several files are separated by this.
inline constexpr std::string_view kSplit = "@@SPLIT@@";

inline const std::filesystem::path& Root() {
  static const std::filesystem::path root = [] {
    std::string pattern = (std::filesystem::temp_directory_path() / "sidecar-fuzz-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) abort();
    std::filesystem::path made(pattern);
    samplesys::BuildSampleSystem(made);
    setenv("TZ", "UTC", 1);
    setenv("DOSDRIVE_C", made.c_str(), 1);
    for (auto [name, value] : {std::pair{"IM", "C:\\IM"}, {"RA", "C:\\RA"}, {"SBBS", "C:\\SBBS"}, {"QBBS", "C:\\QBBS"},
                               {"GE", "C:\\GE"}, {"FMAIL", "C:\\FMAIL"}, {"TG", "C:\\TG"}, {"WCHOME", "C:\\WC"}})
      setenv(name, value, 1);
    // Relative names in an input stay inside the sample folder.
    std::filesystem::current_path(made);
    platform::console::ForceAnsi(false);
    return made;
  }();
  return root;
}

// Removes the sample folder when the process ends normally. It holds its
// own copy of the path: it is destroyed after Root()'s, which it must not
// reach then.
struct RootRemover {
  std::filesystem::path root;
  ~RootRemover() {
    std::error_code ec;
    std::filesystem::current_path(root.parent_path(), ec);
    std::filesystem::remove_all(root, ec);
  }
};

inline void Setup() {
  static RootRemover remover{Root()};
}

// Removes every entry of a sample folder (relative to Root()) but the ones
// named. A program that searches a folder once for each file it may read
// then lists only what the target gives it.
inline void KeepOnly(const std::string& rel, std::initializer_list<std::string_view> names) {
  std::error_code ec;
  std::vector<std::filesystem::path> others;
  for (const auto& entry : std::filesystem::directory_iterator(Root() / rel, ec)) {
    std::string name = entry.path().filename().string();
    bool kept = false;
    for (std::string_view n : names) kept = kept || name == n;
    if (!kept) others.push_back(entry.path());
  }
  for (const auto& p : others) std::filesystem::remove_all(p, ec);
}

inline void WriteHostFile(const std::string& rel, std::span<const std::uint8_t> bytes) {
  std::filesystem::path p = Root() / rel;
  std::filesystem::create_directories(p.parent_path());
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

inline void RemoveHostFile(const std::string& rel) {
  std::error_code ec;
  std::filesystem::remove(Root() / rel, ec);
}

// The input cut at the separator into exactly `count` parts (missing ones empty,
// the last one keeps any further separators).
inline std::vector<std::span<const std::uint8_t>> SplitInput(const std::uint8_t* data, std::size_t size,
                                                             std::size_t count) {
  std::vector<std::span<const std::uint8_t>> parts;
  std::string_view all(reinterpret_cast<const char*>(data), size);
  std::size_t from = 0;
  while (parts.size() + 1 < count) {
    std::size_t at = all.find(kSplit, from);
    if (at == std::string_view::npos) break;
    parts.emplace_back(data + from, at - from);
    from = at + kSplit.size();
  }
  parts.emplace_back(data + from, size - from);
  while (parts.size() < count) parts.emplace_back();
  return parts;
}

// The lowest descriptor number free now. A file a run leaves open takes
// the lowest free number, so files left by each run push it up.
inline int LowestFreeDescriptor() {
  static const int probe = open(Root().c_str(), O_PATH | O_CLOEXEC);
  int fd = fcntl(probe, F_DUPFD_CLOEXEC, 0);
  if (fd >= 0) close(fd);
  return fd;
}

// A program that leaves a file open at its end would run out of handles on
// a long-lived system: that counts as a finding, like a leak of memory.
inline void CheckNoFileLeft() {
  static const int baseline = LowestFreeDescriptor();
  int now = LowestFreeDescriptor();
  if (now > baseline + 16) {
    fprintf(stderr, "fuzz: descriptor %d is the lowest free after the run, %d after the first: a file is left open\n",
            now, baseline);
    abort();
  }
}

// Runs a program body in-process; a run-time error stop is an ordinary end.
inline int RunQuiet(std::vector<std::string> args, const platform::ProgramBody& body) {
  const testsupport::ProgramRun run = testsupport::RunProgramCaught(args, body, std::nullopt);
  // FUZZ_VERBOSE=1 shows what a run printed, to see how far an input gets.
  if (getenv("FUZZ_VERBOSE") != nullptr)
    fprintf(stderr, "exit code %d\n--- output:\n%s\n--- errors:\n%s\n", run.code, run.out.c_str(),
            run.errors.c_str());
  CheckNoFileLeft();
  return run.code;
}

}  // namespace fuzzsupport
