// A program body's run, the same on every host: its arguments in code
// page 437 and the one way out, through RunProgram.
#include "common/platform/program.h"

#include <string>

#include "common/platform/cp437.h"
#include "common/platform/dos_path.h"

namespace platform {
namespace {

std::string FileNameOf(std::string_view path) {
  const std::size_t slash = path.rfind('/');
  return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

}  // namespace

const std::string& Arguments::operator[](int index) const {
  // Static, so the reference returned for an index outside the list outlives the call.
  static const std::string kAbsent;
  if (index < 0 || static_cast<std::size_t>(index) >= values_.size()) return kAbsent;
  return values_[static_cast<std::size_t>(index)];
}

int RunProgram(const std::vector<std::string>& args, const ProgramBody& body, bool useRealPath) {
  std::vector<std::string> cp437;
  for (std::size_t i = 0; i < args.size(); ++i) {
    std::string a = args[i];
    if (i == 0 && useRealPath) a = RealProgramPath(a);
    cp437.push_back(Utf8ToCp437(a));
  }
  // Keeps element 0 present even when `args` is empty.
  if (cp437.empty()) cp437.emplace_back();
  // Uses the path as it was passed, not the one RealProgramPath gives; a name already set stays.
  if (CommandName().empty() && !args.empty()) SetCommandName(FileNameOf(args[0]));
  ForgetListings();
  int code = 0;
  try {
    code = body(Arguments(std::move(cp437)));
    // Inside the try, so a ProgramExit thrown by a hook still sets the code.
    RunHaltHooks();
  } catch (const ProgramExit& e) {
    code = e.code;
  }
  code = FinishOutput(code);
  // Only the low byte is kept: 256 comes back as 0, -1 as 255.
  return code & 0xFF;
}

}  // namespace platform
