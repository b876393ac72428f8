/*
 * Sets up a temporary folder as drive C: through environment variables, writes the mailer's files
 * into it and calls GrabwiseMain with given arguments. SetUp prepares the drive and the IM folder,
 * a test adds its files, and Run returns the exit code and both output streams. ExpectSearch does
 * this for one table row, and Body strips the start-up screen so that tests compare just what
 * follows.
 */
#include "grabwise/grabwise_fixture.h"

#include "common/frame.h"
#include "common/platform/console.h"
#include "common/platform/program.h"
#include "grabwise/grabwise.h"
#include "support/fd_sys.h"
#include "support/program_run.h"

namespace grabwise {

std::string RunResult::Body() const {
  std::string header = "Grabwise \u2219 InterMail File Request Test Utility \u2219 v .90\n" +
                       std::string(common::NoticeLine()) + "\n\n";
  // Output shorter than the header also compares unequal, so substr below never starts past the
  // end.
  if (out.compare(0, header.size(), header) != 0) {
    ADD_FAILURE() << "no start-up screen in:\n" << out;
    return out;
  }
  return out.substr(header.size());
}

testsupport::Bytes RequestRecord(std::string_view protectedFile, std::string_view password, std::uint8_t active) {
  // 41 + 17 + 1 = 59 bytes, which puts the active byte at offset 58.
  testsupport::Bytes b(59, 0xAA);  // bytes behind the texts carry no meaning
  b.Z(0, protectedFile, 41).Z(41, password, 17).U8(58, active);
  return b;
}

void GrabwiseTest::SetUp() {
  // Saved before a test can change it; TearDown goes back there while the temporary folder still
  // exists.
  savedCwd = std::filesystem::current_path();
  drive = std::make_unique<testsupport::ScopedEnv>("DOSDRIVE_C", root.str());
  im = std::make_unique<testsupport::ScopedEnv>("IM", "C:\\IM");
  // A NO_COLOR left in the caller's environment could suppress the colours that the ansi tests
  // look for.
  noColour = std::make_unique<testsupport::ScopedEnv>("NO_COLOR", nullptr);
  std::filesystem::create_directories(C("IM"));
}

void GrabwiseTest::WriteFdSys(std::string_view systemDirectory, std::string_view directoryList,
                              std::string_view aliasList) {
  using namespace testsupport;
  WriteFile(C("IM/FD.Sys"), FdSys({{kFdSysSystemDirectory, systemDirectory},
                                   {kFdSysRequestDirectoryList, directoryList},
                                   {kFdSysRequestAliasList, aliasList}},
                                  0x55));
}

RunResult GrabwiseTest::Run(const std::vector<std::string>& args, bool ansi) {
  std::vector<std::string> argv{"grabwise"};
  argv.insert(argv.end(), args.begin(), args.end());
  testsupport::ProgramRun run = testsupport::RunProgramCaught(argv, GrabwiseMain, ansi);
  return RunResult{run.code, std::move(run.out), std::move(run.errors)};
}

void SearchTest::ExpectSearch(const SearchCase& c) {
  if (c.fdSys) WriteFdSys("C:\\IM", c.fdSys->directoryList, c.fdSys->aliasList);
  // An empty string still writes an empty list; an absent value writes no file.
  if (c.aliasList) WriteAliasList(*c.aliasList);
  if (c.directoryList) WriteDirectoryList(*c.directoryList);
  for (const std::string& f : c.files) Touch(f);
  for (const std::string& f : c.folders) std::filesystem::create_directories(C(f));
  // The files must exist by now, so this follows the Touch loop.
  for (const std::string& f : c.readOnly) std::filesystem::permissions(C(f), std::filesystem::perms::owner_read);
  if (c.enter) EnterFolder(*c.enter);
  RunResult r = Run({c.request}, c.ansi);
  EXPECT_EQ(r.code, c.code);
  // Colour codes stand inside the start-up screen, so Body() would not recognise it; the row's
  // text is looked for in the whole output instead.
  if (c.ansi)
    EXPECT_NE(r.out.find(c.body), std::string::npos) << r.out;
  else
    EXPECT_EQ(r.Body(), c.body);
  EXPECT_EQ(r.errors, "");
}

}  // namespace grabwise
