#include "common/platform/file_holes.h"

#ifdef _WIN32
#include <windows.h>
#include <winioctl.h>
#else
#include <sys/stat.h>
#endif

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "support/temp_dir.h"

namespace {

using testsupport::TempDir;

constexpr std::uint64_t kMiB = 1 << 20;

// 4 KiB of data, a hole to 1 MiB + 100, 4 KiB of data there, and a hole
// to the end at 3 MiB. Returns false where the file system keeps no holes.
bool MakeSparse(const std::filesystem::path& path) {
  const std::string data(4096, 'D');
#ifdef _WIN32
  // A file keeps holes only once marked sparse; what it grows by then is one.
  HANDLE h = CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr);
  if (h == INVALID_HANDLE_VALUE) return false;
  DWORD got = 0;
  const bool sparse = DeviceIoControl(h, FSCTL_SET_SPARSE, nullptr, 0, nullptr, 0, &got, nullptr) != 0;
  CloseHandle(h);
  if (!sparse) return false;
#endif
  { std::ofstream(path, std::ios::binary).write(data.data(), 4096); }
  std::filesystem::resize_file(path, kMiB + 100);
  { std::ofstream(path, std::ios::binary | std::ios::app).write(data.data(), 4096); }
  std::filesystem::resize_file(path, 3 * kMiB);
#ifdef _WIN32
  DWORD high = 0;
  const DWORD low = GetCompressedFileSizeW(path.c_str(), &high);
  return low != INVALID_FILE_SIZE && ((static_cast<std::uint64_t>(high) << 32) | low) < kMiB;
#else
  struct stat st {};
  return stat(path.c_str(), &st) == 0 && static_cast<std::uint64_t>(st.st_blocks) * 512 < kMiB;
#endif
}

TEST(FileHoles, PassesOverTheWholeUnitsOfAHoleAndNoData) {
  TempDir dir;
  if (!MakeSparse(dir / "sparse.dat")) GTEST_SKIP() << "this file system keeps no holes";
  platform::DosFile f;
  ASSERT_EQ(platform::OpenFile(f, dir.str() + "/sparse.dat", 1, platform::kModeReadWrite), 0);
  struct Case {
    std::uint64_t from, unit, maxUnits;
    std::uint64_t most;   // the most units that may be passed: the data's own start
    bool some;            // whether any must be
  } cases[] = {
      {0, 100, UINT64_MAX, 0, false},                    // in data
      {4000, 100, UINT64_MAX, 0, false},                 // a unit the data starts in
      {8192, 768, UINT64_MAX, (kMiB + 100 - 8192) / 768, true},
      {8192, 768, 10, 10, true},                         // no more than asked
      {kMiB + 100, 768, UINT64_MAX, 0, false},           // data again
      {2 * kMiB, 1000, UINT64_MAX, kMiB / 1000, true},   // the hole at the end, a partial unit left
      {3 * kMiB, 1, UINT64_MAX, 0, false},               // the end of the file
      {5 * kMiB, 1, UINT64_MAX, 0, false},               // past it
      {8192, 0, UINT64_MAX, 0, false},
      {8192, 768, 0, 0, false},
  };
  for (const Case& c : cases) {
    f.pos = c.from;
    const std::uint64_t units = platform::PassOverHole(f, c.unit, c.maxUnits);
    const std::string what = std::to_string(c.from) + " by " + std::to_string(c.unit);
    EXPECT_LE(units, c.most) << what;
    EXPECT_EQ(units > 0, c.some) << what;
    EXPECT_EQ(f.pos, c.from + units * c.unit) << what;
  }
  // The hole at the end is passed over whole, to the last partial unit.
  f.pos = 2 * kMiB;
  EXPECT_EQ(platform::PassOverHole(f, 1000, UINT64_MAX), kMiB / 1000);
  // Reading goes on where the pass ended, the data after the hole intact.
  f.pos = 8192;
  platform::PassOverHole(f, 768, UINT64_MAX);
  std::string rest(static_cast<std::size_t>(kMiB + 100 + 4096 - f.pos), '\0');
  ASSERT_EQ(platform::ReadUpToOrHalt(f, {reinterpret_cast<std::uint8_t*>(rest.data()), rest.size()}), rest.size());
  EXPECT_EQ(rest.substr(rest.size() - 4096), std::string(4096, 'D'));
  EXPECT_EQ(rest.find_first_not_of('\0'), rest.size() - 4096);
  platform::CloseOrHalt(f);
}

// Zeros written as data are data: a reader passes over none of them, also
// where the file system cannot tell holes at all.
TEST(FileHoles, ZerosWrittenAsDataAreNotPassedOver) {
  TempDir dir;
  const std::string zeros(64 * 1024, '\0');
  { std::ofstream(dir / "zeros.dat", std::ios::binary).write(zeros.data(), static_cast<std::streamsize>(zeros.size())); }
  platform::DosFile f;
  ASSERT_EQ(platform::OpenFile(f, dir.str() + "/zeros.dat", 1, platform::kModeReadOnly), 0);
  for (std::uint64_t from : {0u, 4096u, 60000u}) {
    f.pos = from;
    EXPECT_EQ(platform::PassOverHole(f, 512, UINT64_MAX), 0u) << from;
    EXPECT_EQ(f.pos, from);
  }
}

}  // namespace
