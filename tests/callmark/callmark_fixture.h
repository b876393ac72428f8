// A small InterMail system on drive C: for Callmark runs.
#pragma once

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#endif

#include <ctime>
#include <string>
#include <vector>

#include "bytes/byte_writer.h"
#include "common/frame.h"
#include "common/platform/console.h"
#include "common/platform/dos_time.h"
#include "common/platform/program.h"
#include "callmark/callmark.h"
#include "support/fd_sys.h"
#include "support/program_run.h"
#include "support/temp_dir.h"

namespace testsupport {

// Local time is UTC in these tests, so stamps and seconds are plain to read.
inline constexpr std::time_t kCallerTime = 740154622;  // 15 June 1993 14:30:22
// Both stamps are even seconds, so a stamp kept in two-second steps holds them exactly.
inline constexpr std::time_t kOldTime = 700000000;     // 8 March 1992

#ifdef _WIN32
// A FILETIME counts 100 ns from 1601, 11644473600 s before 1970.
inline void SetModified(const std::filesystem::path& p, std::time_t t) {
  // Widened to 64 bits before the sum: 700000000 becomes 12344473600 s, then 123444736000000000
  // ticks.
  const ULONGLONG ticks = (static_cast<ULONGLONG>(t) + 11644473600ULL) * 10000000ULL;
  const FILETIME stamp{static_cast<DWORD>(ticks), static_cast<DWORD>(ticks >> 32)};
  HANDLE h = CreateFileW(p.c_str(), FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                         nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (h == INVALID_HANDLE_VALUE) return;
  // The null leaves the creation time alone; access and write times both take the stamp.
  SetFileTime(h, nullptr, &stamp, &stamp);
  CloseHandle(h);
}

// Reverses SetModified and drops fractions of a second. A file whose attributes cannot be read
// gives 0.
inline std::time_t Modified(const std::filesystem::path& p) {
  WIN32_FILE_ATTRIBUTE_DATA data{};
  if (!GetFileAttributesExW(p.c_str(), GetFileExInfoStandard, &data)) return 0;
  const ULONGLONG ticks = (static_cast<ULONGLONG>(data.ftLastWriteTime.dwHighDateTime) << 32) |
                          data.ftLastWriteTime.dwLowDateTime;
  return static_cast<std::time_t>(ticks / 10000000ULL) - 11644473600LL;
}
#else
inline void SetModified(const std::filesystem::path& p, std::time_t t) {
  struct timespec times[2] = {{t, 0}, {t, 0}};
  utimensat(AT_FDCWD, p.c_str(), times, 0);
}

inline std::time_t Modified(const std::filesystem::path& p) {
  // Zeroed first, so a stat that fails yields 0, as in the Windows branch.
  struct stat st {};
  stat(p.c_str(), &st);
  return st.st_mtime;
}
#endif

#if defined(_WIN32) && defined(CALLMARK_PROGRAM)
// The program as the build made it; under wine a host path is on Z:.
inline std::filesystem::path BuiltCallmark() {
  // A path such as /b/callmark.exe becomes Z:/b/callmark.exe, then gets backslashes from
  // make_preferred.
  std::string path = CALLMARK_PROGRAM;
  if (path.starts_with("/")) path = "Z:" + path;
  return std::filesystem::path(path).make_preferred();
}
#endif

// Member order matters: root is built first because drive takes its path, and is destroyed last,
// after the variables that point into it.
struct CallmarkSystem {
  TempDir root;
  ScopedEnv tz{"TZ", "UTC"};
  ScopedEnv drive{"DOSDRIVE_C", root.str()};
  ScopedEnv im{"IM", "C:\\IM"};
  ScopedEnv ra{"RA", "C:\\RA"};
  ScopedEnv sbbs{"SBBS", "C:\\SBBS"};
  ScopedEnv tg{"TG", "C:\\TG"};
  ScopedEnv wchome{"WCHOME", "C:\\WC"};
  std::string out;
  std::string errors;

  CallmarkSystem() {
    // The TZ member is already set when this body runs; tzset makes the C library take it up.
    tzset();
    WriteFile(root / "IM/FD.Sys", FdSys({{kFdSysSystemDirectory, "C:\\IM\\SYSTEM"}}, 0x5A));
    for (const char* name : {"LastCall.IM", "LastCall.002", "LastCall.003", "LastCall.005", "Inbound.HIS", "Inbound.005"}) {
      // Last-call files start as 84 bytes of 0xEE, so an untouched one is easy to tell; history
      // files start empty.
      WriteFile(Sys(name), Bytes(name[0] == 'L' ? 84 : 0, 0xEE));
      SetModified(Sys(name), kOldTime);
    }
  }
  std::filesystem::path Sys(const std::string& name) const { return root / ("IM/SYSTEM/" + name); }

  // Takes the arguments without the program name. Each run replaces out and errors, so check them
  // before the next.
  int Run(std::vector<std::string> args) {
    args.insert(args.begin(), "callmark");
    ProgramRun run = RunProgramCaught(args, callmark::CallmarkMain);
    out = std::move(run.out);
    errors = std::move(run.errors);
    return run.code;
  }
};

// An 84-byte last-call record as the mailer reads it.
inline Bytes LastCallBytes(const std::string& name, const std::string& location, std::uint16_t line,
                           std::uint16_t a, std::uint16_t b, std::uint16_t c, std::uint32_t seconds) {
  Bytes r(84, 0);
  r.U8(0, 30).Raw(1, name.substr(0, 30));
  std::string loc = location.substr(0, 30);
  // The location is right-justified in bytes 32 to 61 and its count stays 30: "Oslo" starts at 31
  // + 1 + 26 = 58. The name is left-justified with zeros behind it.
  r.U8(31, 30).Raw(31 + 1 + (30 - loc.size()), loc);
  r.U16(72, line).U16(74, a).U16(76, b).U16(78, c).U32(80, seconds);
  return r;
}

}  // namespace testsupport
