// FD.Sys and its text fields: the parser over the bytes, the text reader
// over the file, and the two programs that read it whole (the export and
// the request test's settings). The first byte chooses.
#include <cstdint>
#include <string>

#include "common/frame.h"
#include "common/platform/dos_file.h"
#include "common/sysconfig.h"
#include "scrivane/scrivane.h"
#include "fuzz/fuzz_support.h"
#include "grabwise/request_settings.h"

namespace {

std::uint32_t g_offset = 0;

int ReadTextBody(const platform::Arguments&) {
  platform::DosFile file;
  if (platform::OpenFile(file, "C:\\IM\\FD.Sys", 1, platform::kModeReadOnly) != 0) return 0;
  std::string text = common::ReadSysConfigText(file, g_offset);
  platform::CloseOrHalt(file);
  return 0;
}

int SettingsBody(const platform::Arguments&) {
  grabwise::ReadRequestSettings();
  return 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzzsupport::Setup();
  if (size < 3) return 0;
  const std::uint8_t variant = data[0] % 4;
  g_offset = static_cast<std::uint32_t>(data[1] | (data[2] << 8));
  std::span<const std::uint8_t> bytes(data + 3, size - 3);
  if (variant == 0) {
    if (auto c = sysconfig::ParseSysConfig(bytes)) {
      volatile std::size_t n = c->SystemDirectory.Text().size();
      (void)n;
    }
    return 0;
  }
  fuzzsupport::WriteHostFile("IM/FD.Sys", bytes);
  if (variant == 1) fuzzsupport::RunQuiet({"scrivane"}, scrivane::ScrivaneMain);
  if (variant == 2) fuzzsupport::RunQuiet({"grabwise"}, SettingsBody);
  if (variant == 3) fuzzsupport::RunQuiet({"fdtext"}, ReadTextBody);
  return 0;
}
