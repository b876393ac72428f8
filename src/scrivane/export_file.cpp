/*
 * Keeps the export in a new file until it is complete. CreateExport comes first, then ExportText
 * and WriteOut may alternate, and FinishExport or AbandonExport comes last.
 */
#include "scrivane/export_file.h"

#include "common/platform/dos_error.h"
#include "common/platform/file_replace.h"
#include "common/platform/program.h"

namespace scrivane {

void CreateExport(ExportFile& out, std::string_view name) {
  // Set before the file is created, because the error message below already uses it.
  out.name = std::string(name);
  int err = platform::CreateTextBeside(out.text, name);
  if (err != platform::kOk) platform::RunError(err, "creating " + out.name);
}

Text& ExportText(ExportFile& out) { return platform::PendingText(out.text); }

void WriteOut(ExportFile& out) {
  int err = platform::TryWriteFull(out.text);
  if (err != platform::kOk) AbandonExport(out, err, "writing " + out.name);
}

void AbandonExport(ExportFile& out, int code, std::string_view detail) {
  // Discarded first, since RunError ends the run and nothing after it is reached.
  platform::DiscardFile(out.text.file);
  platform::RunError(code, detail);
}

void FinishExport(ExportFile& out) {
  int err = platform::CommitText(out.text);
  if (err != platform::kOk) platform::RunError(err, "writing " + out.name);
}

}  // namespace scrivane
