// Finding, reading and exporting the per-task files of tasks 1 to 10.
#pragma once

#include <string>

#include "scrivane/export_file.h"

namespace scrivane {

inline constexpr unsigned kTaskCount = 10;

// Each writes nothing when the task's file does not exist. A file that
// exists but cannot be opened or read ends the run; the export is dropped.
void ExportMailerTask(ExportFile& out, const std::string& taskDirectory, unsigned task);
void ExportModemTask(ExportFile& out, const std::string& taskDirectory, unsigned task);

}  // namespace scrivane
