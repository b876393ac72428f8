// The directory search over the request directory list.
#include "grabwise_fixture.h"

namespace requesttest {
namespace {

namespace fs = std::filesystem;

class DirectorySearch : public GrabwiseTest {
 protected:
  // The base set-up comes first, as it maps drive C: and sets IM, by which the program finds
  // FD.Sys. The alias field stays empty, so requests go straight to the directory search.
  void SetUp() override {
    GrabwiseTest::SetUp();
    WriteFdSys("C:\\IM", "C:\\IM\\REQDIRS.LST", "");
  }
};

TEST_F(DirectorySearch, WildcardListsEveryMatchingFileOfEveryDirectory) {
  // One directory has no closing backslash, one has it, and NONE is never created: the paths below
  // get a single backslash, and the missing directory is passed over.
  WriteDirectoryList("C:\\FILES\\PUB\r\nC:\\FILES\\NEW\\\r\nC:\\FILES\\NONE\r\n");
  Touch("FILES/PUB/b.zip");
  Touch("FILES/PUB/A.ZIP");
  Touch("FILES/PUB/long file name.zip");
  Touch("FILES/PUB/C.ARJ");
  Touch("FILES/PUB/.HIDDEN.ZIP");
  // A folder whose name fits the pattern must not be listed.
  fs::create_directories(C("FILES/PUB/SUB.ZIP"));
  Touch("FILES/NEW/NEW.ZIP");
  fs::permissions(C("FILES/NEW/NEW.ZIP"), fs::perms::owner_read);  // read-only files are served
  RunResult r = Run({"*.ZIP"});
  EXPECT_EQ(r.code, 0);
  // Directories come in list order, and names within one are sorted and shown in capitals: A.ZIP
  // precedes B.ZIP although b.zip was made first.
  EXPECT_EQ(r.Body(),
            "          C:\\FILES\\PUB\\A.ZIP\n"
            "          C:\\FILES\\PUB\\B.ZIP\n"
            "          C:\\FILES\\PUB\\LONG FILE NAME.ZIP\n"
            "          C:\\FILES\\NEW\\NEW.ZIP\n"
            "\n...end search\n");
}

TEST_F(DirectorySearch, ListWithLfOnlyLineEnds) {
  // The last line has no line end and must still count.
  WriteDirectoryList("C:\\FILES\\PUB\nC:\\FILES\\NEW");
  Touch("FILES/PUB/X.ZIP");
  Touch("FILES/NEW/X.ZIP");
  EXPECT_EQ(Run({"x.zip"}).Body(),
            "          C:\\FILES\\PUB\\X.ZIP\n          C:\\FILES\\NEW\\X.ZIP\n\n...end search\n");
}

TEST_F(DirectorySearch, EmptyLineSearchesTheCurrentDirectory) {
  // The second line is empty, so its file is shown without any path.
  WriteDirectoryList("C:\\FILES\r\n\r\n");
  Touch("FILES/X.ZIP");
  Touch("HERE/X.ZIP");
  EnterFolder("HERE");
  RunResult r = Run({"X.ZIP"});
  EXPECT_EQ(r.Body(), "          C:\\FILES\\X.ZIP\n          X.ZIP\n\n...end search\n");
}

TEST_F(DirectorySearch, NameOfThirteenOrMoreCharactersIsSearchedUnderItsFirstTwelve) {
  WriteDirectoryList("C:\\FILES\n");
  Touch("FILES/LONGNAME.ZIP");
  Touch("FILES/LONGNAME.ZIPX");
  // The first twelve characters of LONGNAME.ZIPX are LONGNAME.ZIP, so the shorter file is listed
  // and the one with exactly the typed name is not.
  EXPECT_EQ(Run({"LONGNAME.ZIPX"}).Body(), "          C:\\FILES\\LONGNAME.ZIP\n\n...end search\n");
  EXPECT_EQ(Run({"LONGNAME.ZIP.BAK"}).Body(), "          C:\\FILES\\LONGNAME.ZIP\n\n...end search\n");
}

TEST_F(DirectorySearch, NameAsTypedIsMatchedWithoutRegardToCase) {
  WriteDirectoryList("C:\\FILES\n");
  Touch("FILES/Report.Txt");
  EXPECT_EQ(Run({"rEPORT.?XT"}).Body(), "          C:\\FILES\\REPORT.TXT\n\n...end search\n");
}

TEST_F(DirectorySearch, NothingFoundGivesOnlyTheEnd) {
  WriteDirectoryList("C:\\FILES\n");
  Touch("FILES/A.ZIP");
  RunResult r = Run({"NOTHERE.ZIP"});
  EXPECT_EQ(r.code, 0);
  EXPECT_EQ(r.Body(), "\n...end search\n");
}

TEST_F(DirectorySearch, EmptyFieldMeansNoListAndNothingSearched) {
  WriteFdSys("C:\\IM", "", "");
  EnterFolder("");
  Touch("X.ZIP");  // an empty list name must not turn into the current directory
  RunResult r = Run({"X.ZIP"});
  EXPECT_EQ(r.code, 0);
  EXPECT_EQ(r.Body(), "\n...end search\n");
}

TEST_F(DirectorySearch, ListThatCannotBeOpenedIsNotFound) {
  // The set-up names a list in FD.Sys but does not write it. That ends the run with code 1,
  // whereas an empty field gives code 0.
  RunResult r = Run({"X.ZIP"});
  EXPECT_EQ(r.code, 1);
  EXPECT_EQ(r.Body(), "     C:\\IM\\REQDIRS.LST Not Found!\n");
  fs::create_directories(C("IM/REQDIRS.LST"));  // a folder of that name
  r = Run({"X.ZIP"});
  EXPECT_EQ(r.code, 1);
  EXPECT_EQ(r.Body(), "     C:\\IM\\REQDIRS.LST Not Found!\n");
}

TEST_F(DirectorySearch, NotFoundMessageIsLightRedAndRestoresTheCursor) {
  RunResult r = Run({"X.ZIP"}, /*ansi=*/true);
  // Code 91 is light red, and ?25h makes the cursor visible again.
  EXPECT_NE(r.out.find("\x1b[91m     C:\\IM\\REQDIRS.LST Not Found!\n\x1b[?25h"), std::string::npos) << r.out;
}

}  // namespace
}  // namespace requesttest
