// DOS path texts mapped onto Windows paths.
#include "common/platform/dos_path.h"

namespace platform {

// Windows: not yet
std::optional<std::string> HostPath(std::string_view) { return std::nullopt; }
// Windows: not yet
std::optional<std::string> NewFilePath(std::string_view) { return std::nullopt; }
// Windows: not yet
bool SplitDosPath(std::string_view, SplitPath&) { return false; }
// Windows: not yet
std::string DeviceName(std::string_view) { return {}; }
// Windows: not yet
std::string DeviceOfPath(std::string_view) { return {}; }
// Windows: not yet
std::string SpeltPath(const SplitPath&) { return {}; }
// Windows: not yet
std::string SearchedPath(const SplitPath&, bool) { return {}; }
// Windows: not yet
void ForgetListings() {}
// Windows: not yet
std::string DosFormOfHostPath(std::string_view) { return {}; }

}  // namespace platform
