// The directory search over the request directory list.
#include "grabwise/grabwise_fixture.h"

namespace grabwise {
namespace {

// The alias field of FD.Sys is empty here, so the body comes from the directories alone. The
// directory list is named but not written: a row that keeps this FD.Sys and gives no directoryList
// runs with the list missing and ends with code 1.
class DirectorySearch : public SearchTest {
 protected:
  void SetUp() override {
    SearchTest::SetUp();
    // The system directory, the directory list and the alias list, in that order; the last one
    // stays empty.
    WriteFdSys("C:\\IM", "C:\\IM\\REQDIRS.LST", "");
  }
};

// A row's enter matters in this suite, because an empty line in the list searches the current
// folder and shows its files without a path.
TEST_P(DirectorySearch, ShowsWhatTheRequestFinds) { ExpectSearch(GetParam()); }

// Five spaces and the name as FD.Sys gives it, where a listed file has ten. A missing list and a
// folder of that name share this text, and the colour row wraps it in escape codes.
const std::string kNotFound = "     C:\\IM\\REQDIRS.LST Not Found!\n";

const SearchCase kCases[] = {
    // Hidden files and folders are not served; read-only files are.
    {.name = "WildcardListsEveryMatchingFileOfEveryDirectory",
     .directoryList = "C:\\FILES\\PUB\r\nC:\\FILES\\NEW\\\r\nC:\\FILES\\NONE\r\n",
     .files = {"FILES/PUB/b.zip", "FILES/PUB/A.ZIP", "FILES/PUB/long file name.zip", "FILES/PUB/C.ARJ",
               "FILES/PUB/.HIDDEN.ZIP", "FILES/NEW/NEW.ZIP"},
     .folders = {"FILES/PUB/SUB.ZIP"},
     .readOnly = {"FILES/NEW/NEW.ZIP"},
     .request = "*.ZIP",
     .body = "          C:\\FILES\\PUB\\A.ZIP\n"
             "          C:\\FILES\\PUB\\B.ZIP\n"
             "          C:\\FILES\\PUB\\LONG FILE NAME.ZIP\n"
             "          C:\\FILES\\NEW\\NEW.ZIP\n"
             "\n...end search\n"},
    {.name = "ListWithLfOnlyLineEnds",
     .directoryList = "C:\\FILES\\PUB\nC:\\FILES\\NEW",
     .files = {"FILES/PUB/X.ZIP", "FILES/NEW/X.ZIP"},
     .request = "x.zip",
     .body = "          C:\\FILES\\PUB\\X.ZIP\n          C:\\FILES\\NEW\\X.ZIP\n\n...end search\n"},
    {.name = "EmptyLineSearchesTheCurrentDirectory",
     .directoryList = "C:\\FILES\r\n\r\n",
     .files = {"FILES/X.ZIP", "HERE/X.ZIP"},
     .enter = "HERE",
     .request = "X.ZIP",
     .body = "          C:\\FILES\\X.ZIP\n          X.ZIP\n\n...end search\n"},
    {.name = "NameOfThirteenOrMoreCharactersIsSearchedUnderItsFirstTwelve",
     .directoryList = "C:\\FILES\n",
     .files = {"FILES/LONGNAME.ZIP", "FILES/LONGNAME.ZIPX"},
     .request = "LONGNAME.ZIPX",
     .body = "          C:\\FILES\\LONGNAME.ZIP\n\n...end search\n"},
    {.name = "NameOfSixteenCharactersIsSearchedUnderItsFirstTwelve",
     .directoryList = "C:\\FILES\n",
     .files = {"FILES/LONGNAME.ZIP", "FILES/LONGNAME.ZIPX"},
     .request = "LONGNAME.ZIP.BAK",
     .body = "          C:\\FILES\\LONGNAME.ZIP\n\n...end search\n"},
    {.name = "NameAsTypedIsMatchedWithoutRegardToCase",
     .directoryList = "C:\\FILES\n",
     .files = {"FILES/Report.Txt"},
     .request = "rEPORT.?XT",
     .body = "          C:\\FILES\\REPORT.TXT\n\n...end search\n"},
    {.name = "NothingFoundGivesOnlyTheEnd",
     .directoryList = "C:\\FILES\n",
     .files = {"FILES/A.ZIP"},
     .request = "NOTHERE.ZIP",
     .body = "\n...end search\n"},
    // An empty list name must not turn into the current directory.
    {.name = "EmptyFieldMeansNoListAndNothingSearched",
     .fdSys = SearchCase::ListFields{"", ""},
     .files = {"X.ZIP"},
     .enter = "",
     .request = "X.ZIP",
     .body = "\n...end search\n"},
    {.name = "ListThatCannotBeOpenedIsNotFound", .request = "X.ZIP", .body = kNotFound, .code = 1},
    {.name = "ListThatIsAFolderIsNotFound",
     .folders = {"IM/REQDIRS.LST"},
     .request = "X.ZIP",
     .body = kNotFound,
     .code = 1},
    {.name = "NotFoundMessageIsLightRedAndRestoresTheCursor",
     .request = "X.ZIP",
     .body = "\x1b[91m" + kNotFound + "\x1b[?25h",
     .code = 1,
     .ansi = true},
};

// A failing row is reported under its own name, as in
// Rows/DirectorySearch.ShowsWhatTheRequestFinds/NothingFoundGivesOnlyTheEnd.
INSTANTIATE_TEST_SUITE_P(Rows, DirectorySearch, ::testing::ValuesIn(kCases), SearchName);

}  // namespace
}  // namespace grabwise
