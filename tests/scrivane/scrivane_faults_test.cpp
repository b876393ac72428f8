// Scrivane on a failing disk: a folder or export nobody may write, a task
// file the disk cannot read, a task file that goes bad between the mailer
// and the modem sections. The previous export stays as it was, no new
// file is left beside it, and the exit code is the DOS error.
#include <gtest/gtest.h>

#include <optional>

#include "common/platform/stop_signals.h"
#include "scrivane/export_file.h"
#include "scrivane/export_fixture.h"
#include "scrivane/task_export.h"
#include "support/fault_support.h"
#include "support/run_until_halt.h"

namespace {

using testsupport::BareFdSys;
using testsupport::ExportSystem;
using testsupport::Frozen;
using testsupport::MailerTaskBytes;
using testsupport::ModemTaskBytes;
using testsupport::WriteFile;

const std::string kPreviousExport = "the previous export\r\n";
using Names = std::vector<std::string>;

struct RunFault {
  const char* what;
  void (*prepare)(ExportSystem&);
  bool unreadable;  // a fault that needs a file the disk cannot read
  const char* frozen;  // a path below C:\IM frozen for the run, or nothing
  int code;
};

const RunFault kRunFaults[] = {
    {"InterMail folder nobody may write", [](ExportSystem&) {}, false, "", 5},
    {"previous export nobody may write", [](ExportSystem&) {}, false, "INTRMAIL.TCF", 5},
    {"Mailer.nnn the disk cannot read", [](ExportSystem& s) { testsupport::MakeUnreadable(s.Sys("Mailer.002")); },
     true, nullptr, 100},
    {"Modem.nnn the disk cannot read", [](ExportSystem& s) { testsupport::MakeUnreadable(s.Sys("Modem.003")); }, true,
     nullptr, 100},
};

TEST(ScrivaneFaults, AFailedRunKeepsThePreviousExportAndLeavesNoNewFile) {
  for (const RunFault& c : kRunFaults) {
    ExportSystem s;
    WriteFile(s.Im("FD.Sys"), BareFdSys());
    WriteFile(s.Sys("Mailer.001"), MailerTaskBytes("1"));
    WriteFile(s.Sys("Modem.001"), ModemTaskBytes("1", 2));
    WriteFile(s.Export(), kPreviousExport);
    if (c.unreadable && !testsupport::kUnreadableFiles) GTEST_SKIP() << c.what << ": " << testsupport::kNoUnreadableFile;
    c.prepare(s);
    int code = 0;
    {
      std::optional<Frozen> frozen;
      if (c.frozen != nullptr) frozen.emplace(std::string(c.frozen).empty() ? s.root / "IM" : s.Im(c.frozen));
      if (frozen && !frozen->held) GTEST_SKIP() << c.what << ": " << Frozen::NotHeld();
      code = s.Run();
    }
    EXPECT_EQ(code, c.code) << c.what << ": " << s.errors;
    EXPECT_TRUE(s.errors.starts_with("Runtime error " + std::to_string(c.code))) << c.what << ": " << s.errors;
    EXPECT_EQ(s.ExportText(), kPreviousExport) << c.what;
    EXPECT_EQ(s.ImNames(), (Names{"FD.Sys", "INTRMAIL.TCF", "SYSTEM"})) << c.what;
  }
}

// Between the mailer sections and the modem sections the modem's file goes
// bad: the export being written is dropped, the previous one stays.
TEST(ScrivaneFaults, AModemFileThatGoesBadAfterTheMailerFileWasReadDropsTheExport) {
  if (!testsupport::kUnreadableFiles) GTEST_SKIP() << testsupport::kNoUnreadableFile;
  ExportSystem s;
  WriteFile(s.Sys("Mailer.001"), MailerTaskBytes("1"));
  WriteFile(s.Sys("Modem.001"), ModemTaskBytes("1", 2));
  WriteFile(s.Export(), kPreviousExport);
  const std::string taskDirectory = "C:\\IM\\SYSTEM\\";
  testsupport::Ending e = testsupport::RunUntilHalt([&] {
    scrivane::ExportFile out;
    scrivane::CreateExport(out, "C:\\IM\\IntrMail.TCF");
    scrivane::ExportMailerTask(out, taskDirectory, 1);
    testsupport::MakeUnreadable(s.Sys("Modem.001"));
    scrivane::ExportModemTask(out, taskDirectory, 1);
    scrivane::FinishExport(out);
  });
  platform::RemoveUncommittedFiles();  // as the program's end does
  EXPECT_TRUE(e.halted);
  EXPECT_EQ(e.code, 100) << e.errors;
  EXPECT_NE(e.errors.find("Modem.001"), std::string::npos) << e.errors;
  EXPECT_EQ(s.ExportText(), kPreviousExport);
  EXPECT_EQ(s.ImNames(), (Names{"INTRMAIL.TCF", "SYSTEM"}));
}

}  // namespace
