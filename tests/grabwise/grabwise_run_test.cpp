// Whole runs: the screen, the usage, FD.Sys, and requests that name paths.
#include "grabwise/grabwise_fixture.h"
#include "support/fd_sys.h"

namespace grabwise {
namespace {

// No FD.Sys is written here, yet the usage appears and not the Not Found message: the argument is
// tested before any file is needed. Both endings give code 1, so the body is what tells them
// apart.
TEST_F(GrabwiseTest, WithoutArgumentShowsTheUsageInGreen) {
  RunResult r = Run({});
  EXPECT_EQ(r.code, 1);
  EXPECT_EQ(r.Body(), "Command Line:\n\n     Grabwise filename [!password]\n");
  r = Run({""});  // an empty name from a shell is no name
  EXPECT_EQ(r.code, 1);
  EXPECT_EQ(r.Body(), "Command Line:\n\n     Grabwise filename [!password]\n");
  r = Run({}, /*ansi=*/true);
  EXPECT_NE(r.out.find("\x1b[32mCommand Line:\n"), std::string::npos) << r.out;
}

TEST_F(GrabwiseTest, StartupScreenAndListingColours) {
  WriteStandardFdSys();
  WriteDirectoryList("C:\\FILES\n");
  Touch("FILES/A.ZIP");
  RunResult r = Run({"A.ZIP"}, /*ansi=*/true);
  EXPECT_EQ(r.code, 0);
  // Cursor home and clear screen, the title in cyan, then the switch to blue. The comparison stops
  // there, so the notice line's wording is free to change.
  const std::string expected = std::string("\x1b[H\x1b[2J") + "\x1b[36m" +
                               "Grabwise \u2219 InterMail File Request Test Utility \u2219 v .90\n" + "\x1b[34m";
  EXPECT_EQ(r.out.compare(0, expected.size(), expected), 0) << r.out;
  EXPECT_NE(r.out.find("\x1b[94m          C:\\FILES\\A.ZIP\n\n...end search\n"), std::string::npos) << r.out;
}

TEST_F(GrabwiseTest, MissingFdSysIsNotFound) {
  RunResult r = Run({"A.ZIP"});
  EXPECT_EQ(r.code, 1);
  EXPECT_EQ(r.Body(), "     C:\\IM\\FD.Sys Not Found!\n");
}

TEST_F(GrabwiseTest, WithoutImFdSysIsLookedForInTheCurrentDirectory) {
  // Takes IM out of the environment for this test, so that FD.Sys is looked for by its bare name.
  testsupport::ScopedEnv noIm("IM", nullptr);
  EnterFolder("IM");
  RunResult r = Run({"A.ZIP"});
  EXPECT_EQ(r.code, 1);
  EXPECT_EQ(r.Body(), "     FD.Sys Not Found!\n");

  // The fixture writes to C:\IM, which is now the current folder. The list holds a single empty
  // line, meaning the current directory, which is why A.ZIP is shown without a path.
  WriteFdSys("", "REQDIRS.LST", "");  // everything in the current directory
  WriteDirectoryList("\n");
  WriteRequestCfg(RequestRecord("a.zip", "pw", 1));
  Touch("IM/A.ZIP");
  // Code 2 proves that Request.Cfg was found through the empty system directory; a missing one
  // would let the request pass.
  EXPECT_EQ(Run({"A.ZIP"}).code, 2);
  r = Run({"A.ZIP", "!PW"});
  EXPECT_EQ(r.code, 0);
  EXPECT_EQ(r.Body(), "          A.ZIP\n\n...end search\n");
}

TEST_F(GrabwiseTest, ShortFdSysStopsWithReadError) {
  // Only ten bytes of the field are there, and a partly present field is a read error, not a
  // shorter text.
  testsupport::Bytes b(testsupport::kFdSysSystemDirectory + 10, 'x');  // SystemDirectory runs into the end of the file
  testsupport::WriteFile(C("IM/FD.Sys"), b);
  RunResult r = Run({"A.ZIP"});
  EXPECT_EQ(r.code, 100);
  EXPECT_NE(r.errors.find("Runtime error 100"), std::string::npos) << r.errors;

  testsupport::Bytes reaching(testsupport::kFdSysSystemDirectory + testsupport::kFdSysTextSize, 0);  // reaches SystemDirectory, so every field
  testsupport::WriteFile(C("IM/FD.Sys"), reaching);
  // With zeros throughout, both list names are empty, so nothing is searched and the run still
  // ends with code 0.
  r = Run({"A.ZIP"});
  EXPECT_EQ(r.code, 0);
  EXPECT_EQ(r.Body(), "\n...end search\n");
}

TEST_F(GrabwiseTest, FieldsOfSeventyOneCharactersAreTakenWhole) {
  // 6 + 61 + 4 = 71. The list file is made under the same full name, so a field cut even one
  // character short would name no file and the run would show Not Found.
  const std::string dirs = "C:\\IM\\" + std::string(61, 'L') + ".LST";  // 71 characters
  using namespace testsupport;
  Bytes b = FdSys({{kFdSysSystemDirectory, "C:\\IM"}});
  b.Raw(kFdSysRequestDirectoryList, dirs).U8(kFdSysRequestAliasList, 'Q');  // the alias field: "Q", then zeros
  testsupport::WriteFile(C("IM/FD.Sys"), b);
  testsupport::WriteFile(C("IM/" + std::string(61, 'L') + ".LST"), std::string_view("C:\\FILES\n"));
  Touch("FILES/Q");
  EXPECT_EQ(Run({"Q"}).Body(), "          C:\\FILES\\Q\n\n...end search\n");
}

// A remote system asks for a path instead of a file: nothing outside the
// request directories, and no alias, is ever listed.
TEST_F(GrabwiseTest, RequestThatNamesAPathIsServedNothing) {
  // The decoys are placed to be found if a path were followed: from C:\FILES\PUB, "..\SECRET.DAT"
  // would reach C:\FILES\SECRET.DAT, another copy lies in the root, and three aliases are spelled
  // exactly like requests.
  WriteStandardFdSys();
  WriteDirectoryList("C:\\FILES\\PUB\n");
  WriteAliasList("..\\SECRET.DAT C:\\FILES\\SECRET.DAT\nC:SECRET.DAT C:\\FILES\\SECRET.DAT\n"
                 "/SECRET.DAT C:\\FILES\\SECRET.DAT\n");
  Touch("FILES/SECRET.DAT");
  Touch("FILES/PUB/PUBLIC.DAT");
  Touch("SECRET.DAT");
  for (const char* request : {"..\\SECRET.DAT", "../SECRET.DAT", "C:SECRET.DAT", "\\SECRET.DAT", "/SECRET.DAT",
                              "..\\*.*", "C:\\FILES\\*.DAT", "PUB\\..\\..\\SECRET.DAT"}) {
    // A request with a path ends like one that found nothing, with code 0 and the closing line
    // alone.
    RunResult r = Run({request});
    EXPECT_EQ(r.code, 0) << request;
    EXPECT_EQ(r.Body(), "\n...end search\n") << request;
  }
  // The password test still runs first.
  WriteRequestCfg(RequestRecord("c:\\files\\..\\secret.dat", "pw", 1));
  // The stored name counts from its last backslash, giving "secret.dat", while the request stays
  // "..\secret.dat"; they differ, so there is no refusal.
  EXPECT_EQ(Run({"..\\SECRET.DAT"}).Body(), "\n...end search\n");
  WriteRequestCfg(RequestRecord("..", "pw", 1));
  // Here the stored name and the request are both "..", so the password test refuses before the
  // path is looked at.
  RunResult r = Run({".."});
  EXPECT_EQ(r.code, 2);
  EXPECT_EQ(r.Body(), "          .. - Bad or Missing Password\n");
}

// The counterpart of the path test: the same directory list still serves a bare name. The alias
// list that FD.Sys names is not written, and that does not stop the search.
TEST_F(GrabwiseTest, PlainNameIsStillServed) {
  WriteStandardFdSys();
  WriteDirectoryList("C:\\FILES\\PUB\n");
  Touch("FILES/PUB/PUBLIC.DAT");
  EXPECT_EQ(Run({"PUBLIC.DAT"}).Body(), "          C:\\FILES\\PUB\\PUBLIC.DAT\n\n...end search\n");
}

}  // namespace
}  // namespace grabwise
