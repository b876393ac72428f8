/*
 * Checks the helpers the programs share: building paths within fixed lengths, looking for files,
 * reading texts out of a system file, and writing dates, titles and failure lines. Paths that
 * start with a slash count as host paths and escape the length limits. Console output, standard
 * error, the clock and the environment are state of the whole process, so tests redirect them
 * first, call the helper, and release a capture before the string behind it goes away.
 * RunUntilHalt turns an ending of the program into a value that can be compared.
 */
#include "common/frame.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "bytes/byte_writer.h"
#include "common/platform/console.h"
#include "common/platform/dos_error.h"
#include "common/platform/dos_find.h"
#include "common/platform/dos_path.h"
#include "common/platform/dos_time.h"
#include "support/fd_sys.h"
#include "support/run_until_halt.h"
#include "support/temp_dir.h"

namespace {

using testsupport::ScopedEnv;
using testsupport::TempDir;

// A DOS folder is held in 67 characters, the backslash included: 66 letters leave room for it and
// give 67, while 70 are cut to 67 and get none. An empty text stays empty, since a lone backslash
// would mean the root folder.
TEST(Frame, AddBackslash) {
  std::string seventy(70, 'D');
  std::string sixtySix(66, 'D');
  struct Case {
    std::string in, out;
  } cases[] = {
      {"C:\\IM", "C:\\IM\\"}, {"C:\\IM\\", "C:\\IM\\"}, {"", ""}, {seventy, seventy.substr(0, 67)},
      {sixtySix, sixtySix + "\\"}, {"C:", "C:\\"},
      // A host path is used whole, however long.
      {"/" + seventy, "/" + seventy + "\\"}, {"/" + seventy + "\\", "/" + seventy + "\\"},
  };
  for (const Case& c : cases) EXPECT_EQ(common::AddBackslash(c.in), c.out) << c.in;
}

// The DOS folder has 3 + 64 + 1 = 68 characters and the name 11, which makes exactly 79. The host
// folder has 92, and the joined 103 are kept whole.
TEST(Frame, JoinedPathsAreHeldIn79CharactersUnlessBuiltOnAHostPath) {
  const std::string dos = "C:\\" + std::string(64, 'D') + "\\";
  EXPECT_EQ(common::JoinedPath(dos, "Request.Cfg"), (dos + "Request.Cfg").substr(0, 79));
  const std::string host = "/" + std::string(90, 'h') + "\\";
  EXPECT_EQ(common::JoinedPath(host, "Request.Cfg"), host + "Request.Cfg");
}

// The variable goes through the same limits as AddBackslash: 80 letters are cut to 67 without a
// backslash, and an unset variable gives an empty text.
TEST(Frame, InterMailDirFromIm) {
  {
    ScopedEnv im("IM", "C:\\IM");
    EXPECT_EQ(common::InterMailDir(), "C:\\IM\\");
  }
  {
    ScopedEnv im("IM", nullptr);
    EXPECT_EQ(common::InterMailDir(), "");
  }
  {
    ScopedEnv im("IM", std::string(80, 'x').c_str());
    EXPECT_EQ(common::InterMailDir(), std::string(67, 'x'));
  }
  {
    ScopedEnv im("IM", ("/" + std::string(80, 'x')).c_str());
    EXPECT_EQ(common::InterMailDir(), "/" + std::string(80, 'x') + "\\");
  }
}

TEST(Frame, AnyEntryMatchesForFilesFoldersHiddenFilesAndPatterns) {
  TempDir dir;
  std::filesystem::create_directories(dir / "Folder");
  testsupport::WriteFile(dir / ".hidden", "x");
  testsupport::WriteFile(dir / "Quillbox.Dat", "x");
  EXPECT_TRUE(common::AnyEntryMatches(dir.str() + "/QUILLBOX.DAT"));
  EXPECT_TRUE(common::AnyEntryMatches(dir.str() + "/folder"));
  EXPECT_TRUE(common::AnyEntryMatches(dir.str() + "/.hidden"));
  EXPECT_TRUE(common::AnyEntryMatches(dir.str() + "/*.DAT"));
  EXPECT_FALSE(common::AnyEntryMatches(dir.str() + "/*.ZIP"));
  // A missing folder is an ordinary no, not an error.
  EXPECT_FALSE(common::AnyEntryMatches(dir.str() + "/none/x"));
}

// A plain name is looked up rather than searched for, and the answer is
// the one the search gives: a link counts by its target, so a dangling one
// does not, and "." or a folder text names no entry.
TEST(Frame, AnyEntryMatchesOfAPlainNameAgreesWithTheSearch) {
  TempDir dir;
  std::filesystem::create_directories(dir / "Folder");
  testsupport::WriteFile(dir / "Target.Dat", "x");
  std::filesystem::create_symlink(dir / "Target.Dat", dir / "Link.Dat");
  std::filesystem::create_symlink(dir / "Gone.Dat", dir / "Dangling.Dat");
  const struct {
    const char* name;
    bool exists;
  } cases[] = {
      {"/Target.Dat", true},    {"/TARGET.DAT", true},    {"/Link.Dat", true},      {"/link.dat", true},
      {"/Dangling.Dat", false}, {"/DANGLING.DAT", false}, {"/Gone.Dat", false},     {"/FOLDER", true},
      {"/.", false},            {"/..", false},           {"/", false},             {"/Folder/", false},
      {"/Target.Dat/x", false}, {"/none/Target.Dat", false},
  };
  for (const auto& c : cases) {
    const std::string path = dir.str() + c.name;
    SCOPED_TRACE(c.name);
    EXPECT_EQ(common::AnyEntryMatches(path), c.exists);
    platform::FindState state;
    platform::SearchRec rec;
    // The search is held to the same table, so a change to either way of looking shows up as a
    // disagreement here.
    EXPECT_EQ(platform::FindFirst(path, platform::kAttrAnyFile, state, rec, platform::kFindNameOnly) == platform::kOk,
              c.exists);
  }
}

// A name another program made after the folder was listed is still the
// exact name, which the search never goes past, even when it is a link
// that dangles and a case variant that exists was listed.
TEST(Frame, AnyEntryMatchesTakesAnExactNameMadeSinceTheFolderWasListed) {
  TempDir dir;
  testsupport::WriteFile(dir / "MAILER.002", "x");
  testsupport::WriteFile(dir / "MODEM.002", "x");
  platform::ForgetListings();
  ASSERT_TRUE(common::AnyEntryMatches(dir.str() + "/Mailer.002"));  // found by the search, which lists the folder
  std::filesystem::create_symlink(dir / "Gone.Dat", dir / "Mailer.002");
  testsupport::WriteFile(dir / "Modem.002", "x");
  // MAILER.002 would still match by case, but the exact name is tried first and its dangling link
  // settles the answer.
  EXPECT_FALSE(common::AnyEntryMatches(dir.str() + "/Mailer.002"));
  EXPECT_TRUE(common::AnyEntryMatches(dir.str() + "/Modem.002"));
  EXPECT_TRUE(common::AnyEntryMatches(dir.str() + "/mailer.002"));
}

TEST(Frame, ReadSysConfigTextIsBoundedAndStopsAtZero) {
  TempDir dir;
  testsupport::Bytes b(testsupport::kFdSysSystemDirectory + testsupport::kFdSysTextSize + 10, 'Z');
  b.U8(100, 0);
  b.Z(200, "C:\\IM\\SYSTEM\\", 71);
  testsupport::WriteFile(dir / "FD.Sys", b);
  platform::DosFile f;
  ASSERT_EQ(platform::OpenFile(f, dir.str() + "/FD.Sys", 1, platform::kModeReadWrite), 0);
  EXPECT_EQ(common::ReadSysConfigText(f, 100), "");
  EXPECT_EQ(common::ReadSysConfigText(f, 200), "C:\\IM\\SYSTEM\\");
  // No zero byte lies in this stretch, so the length limit alone ends the text, after 71
  // characters.
  EXPECT_EQ(common::ReadSysConfigText(f, testsupport::kFdSysSystemDirectory), std::string(71, 'Z'));
  // From this offset only 5 bytes are left in the file, too few for a whole text, so the read
  // halts with 100.
  auto e = testsupport::RunUntilHalt([&] { common::ReadSysConfigText(f, testsupport::kFdSysSystemDirectory + testsupport::kFdSysTextSize + 5); });
  EXPECT_EQ(e.code, 100);
}

TEST(Frame, LongDateText) {
  ScopedEnv tz("TZ", "UTC");
  // The C library may keep the old zone until tzset reads TZ again. The first time below is
  // midnight UTC, so a zone behind it would give Monday March 1.
  tzset();
  platform::SetClockForTest(std::time_t{731030400});  // 2 March 1993
  EXPECT_EQ(common::LongDateText(), "Tuesday March 2, 1993");
  platform::SetClockForTest(std::time_t{1798156800});  // 25 December 2026
  EXPECT_EQ(common::LongDateText(), "Friday December 25, 2026");
  platform::SetClockForTest(std::nullopt);
}

TEST(Frame, FatalNotFoundShowsTheNameAndEndsWithOne) {
  std::string out;
  platform::console::ForceAnsi(false);
  platform::console::CaptureTo(&out);
  auto e = testsupport::RunUntilHalt([] { common::FatalNotFound("", "C:\\IM\\REQ.LST"); });
  auto e2 = testsupport::RunUntilHalt([] { common::FatalNotFound("C:\\IM\\", "FD.Sys"); });
  platform::console::CaptureTo(nullptr);
  EXPECT_EQ(e.code, 1);
  EXPECT_EQ(e2.code, 1);
  EXPECT_EQ(out, "     C:\\IM\\REQ.LST Not Found!\n     C:\\IM\\FD.Sys Not Found!\n");
}

TEST(Frame, FailureLinesGoAlsoToStandardErrorWhenTheOutputIsNoTerminal) {
  struct Case {
    const char* screen;
    const char* error;  // nullptr: nothing on standard error
  } cases[] = {
      {"     C:\\IM\\FD.Sys Not Found!", "C:\\IM\\FD.Sys Not Found!"},
      {"          X.ZIP - Bad or Missing Password", "X.ZIP - Bad or Missing Password"},
      {"\xFE Fossil driver must be loaded. \xFE", "Fossil driver must be loaded."},
      {"Unable to open FD.Sys!", "Unable to open FD.Sys!"},
      {"   ", nullptr},
  };
  std::string out;
  platform::console::CaptureTo(&out);
  for (const Case& c : cases) {
    for (bool terminal : {true, false}) {
      std::string errors;
      platform::console::ForceTerminal(terminal);
      platform::CaptureErrors(&errors);
      common::EchoFailure(c.screen);
      platform::CaptureErrors(nullptr);
      // On a terminal the caller's line is already in view, so nothing is repeated. Redirected,
      // the text loses its outer blanks and \xFE marks; if nothing remains, no line is written.
      const std::string want = terminal || c.error == nullptr ? "" : std::string(c.error) + "\n";
      EXPECT_EQ(errors, want) << c.screen << (terminal ? " on a terminal" : " redirected");
    }
  }
  platform::console::ForceTerminal(std::nullopt);
  platform::console::CaptureTo(nullptr);
  EXPECT_EQ(out, "");  // the screen line is the caller's to write
}

TEST(Frame, StartupScreen) {
  std::string out;
  platform::console::ForceAnsi(false);
  platform::console::CaptureTo(&out);
  common::ShowStartupScreen("Scrivane \xF9 Title \xF9 v .90");
  platform::console::CaptureTo(nullptr);
  EXPECT_EQ(out, "Scrivane ∙ Title ∙ v .90\n" + std::string(common::NoticeLine()) + "\n\n");
}

TEST(Frame, CaseOfAToZOnly) {
  // \x84 and \x8E are the small and capital a with umlaut in code page 437, and yet neither is
  // changed to the other.
  EXPECT_EQ(common::UpperCase("abc\x84z"), "ABC\x84Z");
  EXPECT_EQ(common::LowerCase("ABC\x8EZ"), "abc\x8Ez");
}

}  // namespace
