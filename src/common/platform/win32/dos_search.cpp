// Searching a directory list and expanding a name on Windows.
#include "common/platform/dos_search.h"

namespace platform {

// Windows: not yet
std::string FSearch(std::string_view, std::string_view, char) { return {}; }
// Windows: not yet
std::string FExpand(std::string_view) { return {}; }

}  // namespace platform
