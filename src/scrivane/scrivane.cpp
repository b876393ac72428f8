#include "scrivane/scrivane.h"

#include "common/frame.h"
#include "common/sysconfig.h"
#include "scrivane/export_file.h"
#include "scrivane/sections.h"
#include "scrivane/summary.h"
#include "scrivane/task_export.h"
#include "scrivane/task_records.h"

namespace scrivane {
namespace {

// FD.Sys's name whole; the "Not Found!" line when it cannot be opened.
constexpr sysconfig::SysConfigSource kFdSys{sysconfig::kWholeName, &sysconfig::SysConfigNotFoundCursorNormal};

}  // namespace

int ScrivaneMain(const platform::Arguments& /*args*/) {
  common::ShowStartupScreen(kTitle);
  const std::string interMailDir = common::InterMailDir();
  // Read whole (read access, deny none) before the export is begun, so a
  // missing or short FD.Sys leaves IntrMail.TCF untouched.
  const sysconfig::SysConfig config = sysconfig::LoadSysConfig(interMailDir, kFdSys);

  ExportFile out;
  CreateExport(out, interMailDir + "IntrMail.TCF");
  Text& text = ExportText(out);
  AppendHeader(text, common::LongDateText());
  AppendMailerSection(text, config);
  AppendEditorSection(text, config);
  AppendSharedSection(text, config);
  AppendTerminalSection(text, config);
  AppendPrinterSection(text, config);
  WriteOut(out);

  const std::string taskDirectory = TaskDirectory(config);
  for (unsigned task = 1; task <= kTaskCount; ++task) ExportMailerTask(out, taskDirectory, task);
  for (unsigned task = 1; task <= kTaskCount; ++task) ExportModemTask(out, taskDirectory, task);
  FinishExport(out);
  return kExitDone;
}

}  // namespace scrivane
