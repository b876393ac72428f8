// The DOS wildcard matcher: a pattern and a name, split.
#include <cstdint>
#include <string_view>

#include "common/platform/dos_find.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  auto parts = fuzzsupport::SplitInput(data, size, 2);
  std::string_view pattern(reinterpret_cast<const char*>(parts[0].data()), parts[0].size());
  std::string_view name(reinterpret_cast<const char*>(parts[1].data()), parts[1].size());
  (void)platform::MatchDosPattern(pattern, name);
  return 0;
}
