// The path mapper: a DOS path text mapped onto the sample folder as
// drive C:, its DOS form again, and the full name of it.
#include <cstdint>
#include <string>
#include <string_view>

#include "common/platform/dos_path.h"
#include "common/platform/dos_search.h"
#include "fuzz/fuzz_support.h"

namespace {

std::string_view g_text;

int Body(const platform::Arguments&) {
  if (auto host = platform::HostPath(g_text)) (void)platform::DosFormOfHostPath(*host);
  (void)platform::FExpand(g_text);
  return 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzzsupport::Setup();
  g_text = std::string_view(reinterpret_cast<const char*>(data), size);
  fuzzsupport::RunQuiet({"paths"}, Body);
  return 0;
}
