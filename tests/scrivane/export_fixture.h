// An InterMail system on drive C: for Scrivane runs, built from raw bytes.
#pragma once

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "bytes/byte_writer.h"
#include "common/platform/console.h"
#include "common/platform/dos_time.h"
#include "common/platform/program.h"
#include "scrivane/scrivane.h"
#include "support/fd_sys.h"
#include "support/program_run.h"
#include "support/temp_dir.h"

namespace testsupport {

// Saturday 25 December 1993, noon UTC.
inline constexpr std::time_t kRunTime = 756820800;

// FD.Sys whose bytes are all `fill`, save a system directory.
inline Bytes BareFdSys(const std::string& systemDirectory = "C:\\IM\\SYSTEM\\", std::uint8_t fill = 0) {
  return FdSys({{kFdSysSystemDirectory, systemDirectory}}, fill);
}

// A Mailer.nnn whose seven texts say which task it is.
inline Bytes MailerTaskBytes(const std::string& tag, std::size_t size = 302) {
  Bytes b(size, 0);
  b.Z(0, "C:\\IM\\PKT" + tag + "\\", 71).Z(71, "C:\\IM\\LOG" + tag + ".LOG", 71).Z(142, "System " + tag, 50);
  b.Z(192, "Town " + tag, 40).Z(232, "Country " + tag, 26).Z(258, "Phone " + tag, 24).Z(282, "Flags " + tag, 20);
  b.data.resize(size);
  return b;
}

// A Modem.nnn of the 819-byte block with `count` connect strings announced.
inline Bytes ModemTaskBytes(const std::string& tag, std::uint16_t count = 0) {
  Bytes b(819, 0);
  b.Z(647, "Modem " + tag, 51).U16(698, count).Z(700, "DIAL" + tag + ".CTL", 119);
  return b;
}

struct ExportSystem {
  TempDir root;
  ScopedEnv tz{"TZ", "UTC"};
  ScopedEnv drive{"DOSDRIVE_C", root.str()};
  ScopedEnv im{"IM", "C:\\IM"};
  std::string out;
  std::string errors;

  ExportSystem() { tzset(); }

  std::filesystem::path Im(const std::string& name) const { return root / ("IM/" + name); }
  std::filesystem::path Sys(const std::string& name) const { return root / ("IM/SYSTEM/" + name); }
  // The export as DOS spells a new file; one put there first under that
  // name is replaced under it.
  std::filesystem::path Export() const { return Im("INTRMAIL.TCF"); }
  std::string ExportText() const { return ReadFile(Export()); }

  int Run() {
    platform::SetClockForTest(kRunTime);
    ProgramRun run = RunProgramCaught({"scrivane"}, scrivane::ScrivaneMain);
    platform::SetClockForTest(std::nullopt);
    out = std::move(run.out);
    errors = std::move(run.errors);
    return run.code;
  }

  // The names in the InterMail folder, sorted: a new export left behind
  // would show here.
  std::vector<std::string> ImNames() const {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(root / "IM")) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }
};

}  // namespace testsupport
