#include "grabwise/request_settings.h"

#include "common/frame.h"
#include "common/platform/dos_error.h"
#include "common/platform/dos_file.h"
#include "common/sysconfig.h"

namespace grabwise {

RequestSettings ReadRequestSettings() {
  std::string imDir = common::InterMailDir();
  platform::DosFile fdSys;
  if (sysconfig::OpenSysConfig(fdSys, imDir, common::kPathMax) != platform::kOk)
    common::FatalNotFound(imDir, "FD.Sys", /*restoreCursor=*/true);
  RequestSettings settings;
  settings.SystemDirectory = common::AddBackslash(common::ReadSysConfigText(fdSys, sysconfig::kSystemDirectoryOffset));
  settings.FileRequestDirectoryList =
      common::Cut(common::ReadSysConfigText(fdSys, sysconfig::kFileRequestDirectoryListOffset), common::kPathMax);
  settings.FileRequestAliasList =
      common::Cut(common::ReadSysConfigText(fdSys, sysconfig::kFileRequestAliasListOffset), common::kPathMax);
  platform::Close(fdSys);
  return settings;
}

}  // namespace grabwise
