// The program's arguments, environment and end on Windows.
#include "common/platform/program.h"

namespace platform {

// Windows: not yet
const std::string& Arguments::operator[](int index) const {
  static const std::string none;
  return index >= 0 && index < static_cast<int>(values_.size()) ? values_[index] : none;
}
// Windows: not yet
int RunProgram(const std::vector<std::string>&, const ProgramBody&, bool) { return 5; }
// Windows: not yet
std::string RealProgramPath(const std::string& argv0, const char*) { return argv0; }
// Windows: not yet
int RunMain(int, char**, const ProgramBody&) { return 5; }
// Windows: not yet
void KeepStandardFilesOpen() {}
// Windows: not yet
std::string GetEnv(std::string_view) { return {}; }

}  // namespace platform
