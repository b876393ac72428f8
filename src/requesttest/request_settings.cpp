/*
 * Reads from FD.Sys the three settings that file requests need: the system directory and the two
 * list files. The file is open just for these reads, and the caller gets plain texts.
 */
#include "requesttest/request_settings.h"

#include "common/frame.h"
#include "common/platform/dos_error.h"
#include "common/platform/dos_file.h"
#include "common/sysconfig.h"

namespace requesttest {

RequestSettings ReadRequestSettings() {
  std::string imDir = frame::InterMailDir();
  platform::DosFile fdSys;
  // The reads below need an open file, so the failure branch must not come back.
  if (sysconfig::OpenSysConfig(fdSys, imDir, frame::kPathMax) != platform::kOk)
    frame::FatalNotFound(imDir, "FD.Sys", /*restoreCursor=*/true);
  RequestSettings settings;
  settings.SystemDirectory = frame::AddBackslash(frame::ReadSysConfigText(fdSys, sysconfig::kSystemDirectoryOffset));
  settings.FileRequestDirectoryList =
      frame::Cut(frame::ReadSysConfigText(fdSys, sysconfig::kFileRequestDirectoryListOffset), frame::kPathMax);
  settings.FileRequestAliasList =
      frame::Cut(frame::ReadSysConfigText(fdSys, sysconfig::kFileRequestAliasListOffset), frame::kPathMax);
  platform::Close(fdSys);
  return settings;
}

}  // namespace requesttest
