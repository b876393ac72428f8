// The alias search: what a request alias serves.
#include "grabwise_fixture.h"

namespace requesttest {
namespace {

class AliasSearch : public GrabwiseTest {
 protected:
  void SetUp() override {
    GrabwiseTest::SetUp();
    WriteStandardFdSys();
    // A directory search would find these; after an alias match it must not run.
    WriteDirectoryList("C:\\FILES\r\n");
    Touch("FILES/FILES");
    Touch("FILES/NEWS");
  }
};

TEST_F(AliasSearch, TargetThatExistsIsShownOnceAndEndsTheRun) {
  WriteAliasList("NEWFILES C:\\FILES\\NEWFILES.LST\r\nFILES C:\\LISTS\\FILES.TXT\r\n");
  Touch("LISTS/FILES.TXT");
  for (const char* request : {"FILES", "files", "FiLeS"}) {
    RunResult r = Run({request});
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(r.Body(), "          C:\\LISTS\\FILES.TXT\n") << request;
  }
}

TEST_F(AliasSearch, WildcardTargetWritesThePatternOncePerFile) {
  WriteAliasList("NEWS   C:\\NEWS\\*.TXT\n");
  Touch("NEWS/A.TXT");
  Touch("NEWS/b.txt");
  Touch("NEWS/C.TXT");
  Touch("NEWS/.HIDDEN.TXT");                        // hidden: not served
  std::filesystem::create_directories(C("NEWS/D.TXT"));  // a folder: not served
  Touch("NEWS/E.DOC");
  RunResult r = Run({"news"});
  EXPECT_EQ(r.code, 0);
  EXPECT_EQ(r.Body(), "          C:\\NEWS\\*.TXT\n          C:\\NEWS\\*.TXT\n          C:\\NEWS\\*.TXT\n");
}

TEST_F(AliasSearch, TargetNamingNoFileStopsTheListAndSkipsTheDirectorySearch) {
  WriteAliasList("FILES C:\\LISTS\\GONE.TXT\nFILES C:\\LISTS\\FILES.TXT\n");
  Touch("LISTS/FILES.TXT");
  RunResult r = Run({"FILES"});
  EXPECT_EQ(r.code, 0);
  EXPECT_EQ(r.Body(), "");
}

TEST_F(AliasSearch, EveryMatchingLineIsServed) {
  WriteAliasList("FILES C:\\LISTS\\FILES.TXT\nOTHER C:\\LISTS\\OTHER.TXT\nfiles c:\\lists\\More.txt\n");
  Touch("LISTS/FILES.TXT");
  Touch("LISTS/OTHER.TXT");
  Touch("LISTS/MORE.TXT");
  RunResult r = Run({"FILES"});
  // The target is shown as written in the list, not as DOS reports the file.
  EXPECT_EQ(r.Body(), "          C:\\LISTS\\FILES.TXT\n          c:\\lists\\More.txt\n");
}

TEST_F(AliasSearch, LineWithoutBlankIsItsOwnTarget) {
  WriteAliasList("README.TXT\n");
  EnterFolder("");
  Touch("README.TXT");
  RunResult r = Run({"readme.txt"});
  EXPECT_EQ(r.code, 0);
  EXPECT_EQ(r.Body(), "          README.TXT\n");
}

TEST_F(AliasSearch, AliasIsComparedWhole) {
  WriteAliasList("FILESX C:\\LISTS\\FILES.TXT\nFILE C:\\LISTS\\FILES.TXT\nF*.* C:\\LISTS\\FILES.TXT\n");
  Touch("LISTS/FILES.TXT");
  RunResult r = Run({"FILES"});
  EXPECT_EQ(r.Body(), "          C:\\FILES\\FILES\n\n...end search\n");
}

TEST_F(AliasSearch, WithoutAMatchTheDirectoriesAreSearched) {
  WriteAliasList("FILES C:\\LISTS\\FILES.TXT\n");
  RunResult r = Run({"NEWS"});
  EXPECT_EQ(r.code, 0);
  EXPECT_EQ(r.Body(), "          C:\\FILES\\NEWS\n\n...end search\n");
}

TEST_F(AliasSearch, NoListOrOneThatCannotBeOpenedMatchesNothing) {
  Touch("LISTS/FILES.TXT");
  const std::string searched = "          C:\\FILES\\FILES\n\n...end search\n";
  // The list named in FD.Sys is missing.
  EXPECT_EQ(Run({"FILES"}).Body(), searched);
  // The field is empty: there is no alias list.
  WriteFdSys("C:\\IM", "C:\\IM\\REQDIRS.LST", "");
  EXPECT_EQ(Run({"FILES"}).Body(), searched);
  // The field names a folder.
  WriteFdSys("C:\\IM", "C:\\IM\\REQDIRS.LST", "C:\\LISTS");
  RunResult r = Run({"FILES"});
  EXPECT_EQ(r.Body(), searched);
  EXPECT_EQ(r.errors, "");
}

TEST_F(AliasSearch, CtrlZEndsTheList) {
  WriteAliasList("OTHER C:\\LISTS\\OTHER.TXT\r\n\x1a" "FILES C:\\LISTS\\FILES.TXT\r\n");
  Touch("LISTS/FILES.TXT");
  EXPECT_EQ(Run({"FILES"}).Body(), "          C:\\FILES\\FILES\n\n...end search\n");
}

TEST_F(AliasSearch, LongLinesAreCutToEightyCharacters) {
  // "FILES " and 75 characters of target: the line keeps 74 of them.
  const std::string folder = std::string(59, 'D');
  const std::string kept = "C:\\LISTS\\" + folder + "\\F.TXT";
  WriteAliasList("FILES " + kept + "X\r\n");
  ASSERT_EQ(6 + kept.size() + 1, 81u);
  Touch("LISTS/" + folder + "/F.TXTX");
  EXPECT_EQ(Run({"FILES"}).Body(), "");  // the cut target names no file yet
  Touch("LISTS/" + folder + "/F.TXT");
  EXPECT_EQ(Run({"FILES"}).Body(), "          " + kept + "\n");
}

}  // namespace
}  // namespace requesttest
