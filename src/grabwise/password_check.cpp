#include "grabwise/password_check.h"

#include <array>

#include "common/frame.h"
#include "common/platform/dos_error.h"
#include "common/platform/dos_file.h"
#include "grabwise/request_entry.h"

namespace grabwise {

std::string RequestedNameForTest(std::string_view argument) {
  return common::Cut(common::LowerCase(argument), 41);
}

std::string GivenPassword(std::string_view argument) {
  std::string password = common::Cut(common::LowerCase(argument), 17);
  if (!password.empty()) password.erase(0, 1);
  return password;
}

bool PasswordTestPasses(std::string_view systemDirectory, std::string_view requestedName,
                        std::string_view givenPassword) {
  platform::DosFile requestCfg;
  std::string name = common::JoinedPath(systemDirectory, "Request.Cfg");
  if (platform::OpenFile(requestCfg, name, kRequestEntrySize, platform::kModeReadOnly) != platform::kOk) return true;
  // Only whole records count; bytes after the last one are left unread.
  const std::uint64_t count = platform::FileSizeOrHalt(requestCfg);
  std::array<std::uint8_t, kRequestEntrySize> record{};
  bool passes = true;
  for (std::uint64_t i = 0; i < count; ++i) {
    platform::ReadOrHalt(requestCfg, record);
    RequestEntry entry = ParseRequestEntry(record);
    if (entry.Active == 0 || ProtectedName(entry.ProtectedFile) != requestedName) continue;
    passes = entry.Password == givenPassword;
    break;
  }
  platform::CloseOrHalt(requestCfg);
  return passes;
}

}  // namespace grabwise
