// Mailer.nnn and Modem.nnn: the record parsers over the bytes, then the
// whole export with the input as task 1's file. The first byte chooses.
#include <cstdint>
#include <vector>

#include "scrivane/render.h"
#include "scrivane/scrivane.h"
#include "scrivane/task_records.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzzsupport::Setup();
  // Task 1's files stand for all ten: the export reads each the same way.
  // The folders on the way keep only what the export reads and writes, as
  // each run lists them to look for the nine missing tasks' files.
  static const bool pruned = (fuzzsupport::KeepOnly("", {"IM"}),
                              fuzzsupport::KeepOnly("IM", {"FD.Sys", "IntrMail.TCF", "SYSTEM"}),
                              fuzzsupport::KeepOnly("IM/SYSTEM", {"Mailer.001", "Modem.001"}), true);
  (void)pruned;
  if (size < 1) return 0;
  const bool modem = (data[0] & 1) != 0;
  std::vector<std::uint8_t> copy(data + 1, data + size);
  // Every connect string takes the same path: the count is kept to 15, as
  // hundreds of lines would only make each run slow.
  if (modem && copy.size() >= 700) {
    copy[698] &= 0x0F;
    copy[699] = 0;
  }
  std::span<const std::uint8_t> bytes(copy);
  scrivane::Text lines;
  if (modem) {
    scrivane::ModemTaskConfig m = scrivane::ParseModemTask(bytes);
    scrivane::AppendModemTaskSection(lines, 1, m);
    for (std::size_t at = scrivane::kModemTaskSize; at < bytes.size(); at += scrivane::kConnectStringSize)
      scrivane::AppendConnectStringLine(lines, scrivane::ParseConnectString(bytes.subspan(at)));
    fuzzsupport::WriteHostFile("IM/SYSTEM/Modem.001", bytes);
  } else {
    if (auto m = scrivane::ParseMailerTask(bytes)) scrivane::AppendMailerTaskSection(lines, 1, *m);
    fuzzsupport::WriteHostFile("IM/SYSTEM/Mailer.001", bytes);
  }
  fuzzsupport::RunQuiet({"scrivane"}, scrivane::ScrivaneMain);
  return 0;
}
