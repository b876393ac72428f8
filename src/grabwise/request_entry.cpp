#include "grabwise/request_entry.h"

namespace grabwise {
namespace {

// A text that ends at its first zero byte or fills the whole field.
std::string ZText(std::span<const std::uint8_t> field) {
  std::size_t n = 0;
  while (n < field.size() && field[n] != 0) ++n;
  return std::string(reinterpret_cast<const char*>(field.data()), n);
}

}  // namespace

RequestEntry ParseRequestEntry(std::span<const std::uint8_t> record) {
  RequestEntry entry;
  if (record.size() < kRequestEntrySize) return entry;
  entry.ProtectedFile = ZText(record.subspan(0, 41));
  entry.Password = ZText(record.subspan(41, 17));
  entry.Active = record[58];
  return entry;
}

std::string_view ProtectedName(std::string_view protectedFile) {
  std::size_t slash = protectedFile.find_last_of('\\');
  return slash == std::string_view::npos ? protectedFile : protectedFile.substr(slash + 1);
}

}  // namespace grabwise
