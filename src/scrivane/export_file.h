// IntrMail.TCF while it is written: a new file beside the old export,
// renamed over it only after the last line, so that a run that fails
// half-way leaves the previous export as it was.
#pragma once

#include <string>
#include <string_view>

#include "common/platform/text_file.h"
#include "scrivane/render.h"

namespace scrivane {

struct ExportFile {
  platform::TextFile text;
  std::string name;  // the DOS text of IntrMail.TCF, for messages
};

// A file that cannot be created ends the run through the error stop.
void CreateExport(ExportFile& out, std::string_view name);
// The export's write buffer: lines are appended to it in place, and
// WriteOut writes it to the file once it holds 64 KiB. A failing write
// abandons the export.
Text& ExportText(ExportFile& out);
void WriteOut(ExportFile& out);
// Removes the new file, keeping the previous export, and ends the run
// through the error stop with `code`.
[[noreturn]] void AbandonExport(ExportFile& out, int code, std::string_view detail);
// Puts the finished export in place of the previous one.
void FinishExport(ExportFile& out);

}  // namespace scrivane
