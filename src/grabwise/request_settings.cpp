#include "grabwise/request_settings.h"

#include "common/frame.h"
#include "common/platform/dos_error.h"
#include "common/platform/dos_file.h"
#include "common/sysconfig.h"

namespace grabwise {

namespace {

// FD.Sys's name is held as a path, in 79 characters; the "Not Found!"
// line when it cannot be opened.
constexpr sysconfig::SysConfigSource kFdSys{common::kPathMax, &sysconfig::SysConfigNotFoundCursorNormal};

}  // namespace

RequestSettings ReadRequestSettings() {
  platform::DosFile fdSys;
  sysconfig::OpenSysConfig(fdSys, common::InterMailDir(), kFdSys);
  RequestSettings settings;
  settings.SystemDirectory = sysconfig::SystemFolderOf(fdSys);
  settings.FileRequestDirectoryList =
      common::Cut(common::ReadSysConfigText(fdSys, sysconfig::kFileRequestDirectoryListOffset), common::kPathMax);
  settings.FileRequestAliasList =
      common::Cut(common::ReadSysConfigText(fdSys, sysconfig::kFileRequestAliasListOffset), common::kPathMax);
  platform::CloseOrHalt(fdSys);
  return settings;
}

}  // namespace grabwise
