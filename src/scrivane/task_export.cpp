#include "scrivane/task_export.h"

#include <array>
#include <cstdint>

#include "common/frame.h"
#include "common/platform/dos_error.h"
#include "common/platform/dos_file.h"
#include "scrivane/task_records.h"

namespace scrivane {
namespace {

// The per-task files are only read, so they are opened for reading alone:
// a file the mailer's account owns, or one on a read-only share, exports.
void OpenTaskFile(ExportFile& out, platform::DosFile& file, const std::string& name) {
  int err = platform::OpenFile(file, name, 1, platform::kModeReadOnly);
  if (err != platform::kOk) AbandonExport(out, err, "opening " + name);
}

}  // namespace

void ExportMailerTask(ExportFile& out, const std::string& taskDirectory, unsigned task) {
  std::string name = taskDirectory + TaskFileName("Mailer.", task);
  if (!common::AnyEntryMatches(name)) return;
  platform::DosFile file;
  OpenTaskFile(out, file, name);
  std::array<std::uint8_t, kMailerTaskSize> bytes{};
  if (!platform::TryReadOrHalt(file, bytes)) AbandonExport(out, platform::kDiskReadError, "reading " + name);
  platform::CloseOrHalt(file);
  AppendMailerTaskSection(ExportText(out), task, *ParseMailerTask(bytes));
  WriteOut(out);
}

void ExportModemTask(ExportFile& out, const std::string& taskDirectory, unsigned task) {
  std::string name = taskDirectory + TaskFileName("Modem.", task);
  if (!common::AnyEntryMatches(name)) return;
  platform::DosFile file;
  OpenTaskFile(out, file, name);
  std::array<std::uint8_t, kModemTaskSize> block{};
  std::size_t got = platform::ReadUpToOrHalt(file, block);
  ModemTaskConfig modem = ParseModemTask(std::span<const std::uint8_t>(block.data(), got));
  AppendModemTaskSection(ExportText(out), task, modem);
  WriteOut(out);

  // The count is trusted for the number of lines, never for the reading:
  // once the file ends, the remaining records are all zeros.
  bool atEnd = got < block.size();
  for (unsigned k = 1; k <= modem.ConnectStringCount; ++k) {
    std::array<std::uint8_t, kConnectStringSize> record{};
    got = 0;
    if (!atEnd) {
      got = platform::ReadUpToOrHalt(file, record);
      atEnd = got < record.size();
    }
    AppendConnectStringLine(ExportText(out), ParseConnectString(std::span<const std::uint8_t>(record.data(), got)));
    WriteOut(out);
  }
  platform::CloseOrHalt(file);
}

}  // namespace scrivane
