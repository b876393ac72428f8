// The password test against Request.Cfg, run through the whole program.
#include "grabwise/grabwise_fixture.h"

#include "grabwise/password_check.h"

namespace grabwise {
namespace {

using testsupport::Bytes;

// The cut comes before the first character is dropped, so at most 16 characters remain: "!" and
// the letters a to t make 21, the first 17 are kept, and without the "!" that leaves a to p.
// Whatever the first character is, it goes, and an empty argument stays empty.
TEST(GivenPassword, LowersCutsToSeventeenAndDropsTheFirstCharacter) {
  EXPECT_EQ(GivenPassword("!SECRET"), "secret");
  EXPECT_EQ(GivenPassword("xSecret"), "secret");
  EXPECT_EQ(GivenPassword("!"), "");
  EXPECT_EQ(GivenPassword(""), "");
  EXPECT_EQ(GivenPassword("!abcdefghijklmnopqrst"), "abcdefghijklmnop");
  EXPECT_EQ(GivenPassword("!\x8E\xC4Z"), "\x8E\xC4z");  // only A to Z are lowered
}

// 41 is the width of the name field in a record, so a longer request can still equal a name that
// fills the field.
TEST(RequestedNameForTest, LowersAndCutsToFortyOne) {
  EXPECT_EQ(RequestedNameForTest("PRIVATE.ZIP"), "private.zip");
  EXPECT_EQ(RequestedNameForTest(std::string(50, 'A')), std::string(41, 'a'));
}

// One run: the records are joined into Request.Cfg, args holds the request and then the password,
// and code is 0 for a request let through or 2 for a refusal.
struct PasswordCase {
  const char* what;
  std::vector<Bytes> records;
  std::vector<std::string> args;
  int code;
};

// No parts give no bytes, so the "empty file" case writes a Request.Cfg of length zero, which is
// not the same as a missing one.
Bytes Join(const std::vector<Bytes>& parts) {
  Bytes all;
  for (const Bytes& p : parts) all.Append(p);
  return all;
}

// Adds nothing to the fixture; it gives the table a suite name of its own.
class PasswordTable : public GrabwiseTest {};

TEST_F(PasswordTable, EveryCase) {
  const Bytes privateLower = RequestRecord("c:\\files\\private.zip", "secret", 1);
  // The request and the given password are lowered but the stored texts are not. A stored name in
  // capitals therefore never matches and protects nothing, while a stored password in capitals can
  // never be met and always refuses. "SECRET" without the "!" loses its S and is compared as
  // "ecret". The first active record with a matching name decides: "two" passes although an
  // inactive record stands before it, and "three" fails because its record is not reached.
  const std::vector<PasswordCase> cases = {
      {"capital password is lowered", {privateLower}, {"PRIVATE.ZIP", "!SECRET"}, 0},
      {"lower-case password", {privateLower}, {"private.zip", "!secret"}, 0},
      {"no password given", {privateLower}, {"PRIVATE.ZIP"}, 2},
      {"wrong password", {privateLower}, {"PRIVATE.ZIP", "!other"}, 2},
      {"first character dropped even without !", {privateLower}, {"PRIVATE.ZIP", "xSECRET"}, 0},
      {"! kept as part of the password without it", {privateLower}, {"PRIVATE.ZIP", "SECRET"}, 2},
      {"further arguments ignored", {privateLower}, {"PRIVATE.ZIP", "!secret", "more"}, 0},
      {"inactive entry protects nothing", {RequestRecord("c:\\files\\private.zip", "secret", 0)}, {"PRIVATE.ZIP"}, 0},
      {"capital stored name never matches", {RequestRecord("C:\\FILES\\PRIVATE.ZIP", "secret", 1)}, {"PRIVATE.ZIP"}, 0},
      {"stored name without a path", {RequestRecord("private.zip", "secret", 1)}, {"PRIVATE.ZIP"}, 2},
      {"empty password, none given", {RequestRecord("c:\\files\\private.zip", "", 1)}, {"PRIVATE.ZIP"}, 0},
      {"empty password, ! alone", {RequestRecord("c:\\files\\private.zip", "", 1)}, {"PRIVATE.ZIP", "!"}, 0},
      {"capital stored password always fails",
       {RequestRecord("c:\\files\\private.zip", "Secret", 1)}, {"PRIVATE.ZIP", "!Secret"}, 2},
      {"wildcard is not a stored name", {privateLower}, {"*.ZIP"}, 0},
      {"wildcard stored literally", {RequestRecord("c:\\files\\*.zip", "pw", 1)}, {"*.ZIP"}, 2},
      {"other file", {privateLower}, {"PUBLIC.ZIP"}, 0},
      {"first active entry decides",
       {RequestRecord("c:\\a\\private.zip", "one", 0), RequestRecord("c:\\b\\private.zip", "two", 1),
        RequestRecord("c:\\c\\private.zip", "three", 1)},
       {"PRIVATE.ZIP", "!two"}, 0},
      {"later entry never reached",
       {RequestRecord("c:\\b\\private.zip", "two", 1), RequestRecord("c:\\c\\private.zip", "three", 1)},
       {"PRIVATE.ZIP", "!three"}, 2},
      {"password of sixteen characters", {RequestRecord("c:\\files\\private.zip", "abcdefghijklmnop", 1)},
       {"PRIVATE.ZIP", "!ABCDEFGHIJKLMNOPQRS"}, 0},
      {"name of 41 characters without a path", {RequestRecord(std::string(41, 'n'), "pw", 1)},
       {std::string(45, 'N')}, 2},
      {"empty file", {}, {"PRIVATE.ZIP"}, 0},
      {"bytes after the last whole record are ignored", {privateLower, Bytes(58, 'x')}, {"PRIVATE.ZIP", "!secret"}, 0},
      {"only a part of a record", {Bytes(40, 'x')}, {"PRIVATE.ZIP"}, 0},
  };
  WriteStandardFdSys();
  // The list must exist, as a missing one ends the run with code 1. Being empty, it makes a
  // request that passes show only the closing line, so the table needs no files to serve.
  WriteDirectoryList("");
  for (const PasswordCase& c : cases) {
    // Replaces the previous case's file, so no records carry over.
    WriteRequestCfg(Join(c.records));
    RunResult r = Run(c.args);
    EXPECT_EQ(r.code, c.code) << c.what;
    EXPECT_EQ(r.errors, "") << c.what;
    // A refusal repeats the name as typed, capitals included, and not the lowered form used for
    // the comparison.
    if (c.code == 2)
      EXPECT_EQ(r.Body(), "          " + c.args[0] + " - Bad or Missing Password\n") << c.what;
    else
      EXPECT_EQ(r.Body(), "\n...end search\n") << c.what;
  }
}

// The file is absent here, not empty: without it nothing is protected and the run is no error.
TEST_F(GrabwiseTest, MissingRequestCfgLetsEveryRequestThrough) {
  WriteStandardFdSys();
  WriteDirectoryList("");
  RunResult r = Run({"PRIVATE.ZIP"});
  EXPECT_EQ(r.code, 0);
  EXPECT_EQ(r.Body(), "\n...end search\n");
}

TEST_F(GrabwiseTest, RefusalShowsTheNameAsTypedInLightRed) {
  WriteStandardFdSys();
  WriteDirectoryList("C:\\FILES\n");
  Touch("FILES/PRIVATE.ZIP");
  WriteRequestCfg(RequestRecord("c:\\files\\private.zip", "secret", 1));
  RunResult r = Run({"Private.Zip", "!wrong"}, /*ansi=*/true);
  EXPECT_EQ(r.code, 2);
  EXPECT_NE(r.out.find("\x1b[91m          Private.Zip - Bad or Missing Password\n"), std::string::npos) << r.out;
  // The request is typed in mixed case and listings show names in capitals, so this spelling could
  // only come from a search.
  EXPECT_EQ(r.out.find("PRIVATE.ZIP"), std::string::npos) << "no search after a refusal";
}

// Two files protect the same name with different passwords, so the pair of exit codes shows which
// one was read. The system directory ends in a backslash here and has none in the standard set-up;
// both forms work.
TEST_F(GrabwiseTest, RequestCfgIsReadFromTheSystemDirectory) {
  WriteFdSys("C:\\MAILER\\SYS\\", "C:\\IM\\REQDIRS.LST", "");
  WriteDirectoryList("");
  testsupport::WriteFile(C("MAILER/SYS/Request.Cfg"), RequestRecord("private.zip", "pw", 1));
  WriteRequestCfg(RequestRecord("private.zip", "other", 1));  // in C:\IM: not the one
  EXPECT_EQ(Run({"PRIVATE.ZIP", "!pw"}).code, 0);
  EXPECT_EQ(Run({"PRIVATE.ZIP", "!other"}).code, 2);
}

TEST_F(GrabwiseTest, ReadOnlyMailerFilesAreRead) {
  WriteStandardFdSys();
  WriteDirectoryList("");
  WriteRequestCfg(RequestRecord("private.zip", "pw", 1));
  namespace fs = std::filesystem;
  // Without write permission, opening these files for reading and writing would fail for an
  // ordinary user.
  fs::permissions(C("IM/FD.Sys"), fs::perms::owner_read | fs::perms::group_read);
  fs::permissions(C("IM/Request.Cfg"), fs::perms::owner_read | fs::perms::group_read);
  // The refusal comes first for a reason: it shows that the records were read, where a Request.Cfg
  // treated as missing would give 0.
  EXPECT_EQ(Run({"PRIVATE.ZIP"}).code, 2);
  EXPECT_EQ(Run({"PRIVATE.ZIP", "!pw"}).code, 0);
}

}  // namespace
}  // namespace grabwise
