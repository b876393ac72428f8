// Find-first and find-next on Windows.
#include "common/platform/dos_find.h"

namespace platform {

// Windows: not yet
int FindFirst(std::string_view, std::uint8_t, FindState& state, SearchRec&, std::uint8_t) {
  state = {};
  return 3;
}
// Windows: not yet
int FindNext(FindState&, SearchRec&) { return 18; }
// Windows: not yet
bool MatchDosPattern(std::string_view, std::string_view) { return false; }

}  // namespace platform
