// The alias search: what a request alias serves.
#include <cstddef>

#include "grabwise/grabwise_fixture.h"

namespace grabwise {
namespace {

// The rows start from the standard FD.Sys and a directory list naming C:\FILES, with no alias list
// unless the row gives one. The body then tells which search ran: the "...end search" line comes
// from the directory search, while an empty body means that an alias matched and its target named
// no file.
class AliasSearch : public SearchTest {
 protected:
  // The base set-up has to run first, since it points drive C: at the temporary folder and makes
  // the IM folder that the next calls write into.
  void SetUp() override {
    SearchTest::SetUp();
    WriteStandardFdSys();
    // A directory search would find these; after an alias match it must not run.
    WriteDirectoryList("C:\\FILES\r\n");
    // Named exactly like the requests FILES and NEWS, so that a request falling through to the
    // directories has something to show.
    Touch("FILES/FILES");
    Touch("FILES/NEWS");
  }
};

// The row is applied after SetUp, so its fdSys replaces the standard FD.Sys and its files join the
// two made there.
TEST_P(AliasSearch, ShowsWhatTheRequestFinds) { ExpectSearch(GetParam()); }

// The first alias ends in FILES, so the one line expected for the request FILES also shows that a
// longer alias containing it does not match.
const std::string kTargetList = "NEWFILES C:\\FILES\\NEWFILES.LST\r\nFILES C:\\LISTS\\FILES.TXT\r\n";
// The body for the request FILES when no alias matches: the file from C:\FILES, an empty line and
// the closing line.
const std::string kSearched = "          C:\\FILES\\FILES\n\n...end search\n";
// "FILES " and 75 characters of target make a line of 81: it keeps 74 of them.
constexpr std::size_t kLongFolder = 59;
// "FILES " is 6 characters, "C:\LISTS\" 9, the folder 59, "\F.TXT" 6 and the final X 1. Cutting
// the line to 80 therefore drops just the X, and F.TXTX becomes F.TXT; changing any of these texts
// shifts the cut.
static_assert(6 + (9 + kLongFolder + 6) + 1 == 81);
const std::string kLongDir = "LISTS/" + std::string(kLongFolder, 'D');
const std::string kLongKept = "C:\\LISTS\\" + std::string(kLongFolder, 'D') + "\\F.TXT";

const SearchCase kCases[] = {
    {.name = "TargetThatExistsIsShownOnceAndEndsTheRun",
     .aliasList = kTargetList,
     .files = {"LISTS/FILES.TXT"},
     .request = "FILES",
     .body = "          C:\\LISTS\\FILES.TXT\n"},
    {.name = "TargetThatExistsIsShownOnceAndEndsTheRunInLowerCase",
     .aliasList = kTargetList,
     .files = {"LISTS/FILES.TXT"},
     .request = "files",
     .body = "          C:\\LISTS\\FILES.TXT\n"},
    {.name = "TargetThatExistsIsShownOnceAndEndsTheRunInMixedCase",
     .aliasList = kTargetList,
     .files = {"LISTS/FILES.TXT"},
     .request = "FiLeS",
     .body = "          C:\\LISTS\\FILES.TXT\n"},
    // Hidden files and folders are not served.
    {.name = "WildcardTargetWritesThePatternOncePerFile",
     .aliasList = "NEWS   C:\\NEWS\\*.TXT\n",
     .files = {"NEWS/A.TXT", "NEWS/b.txt", "NEWS/C.TXT", "NEWS/.HIDDEN.TXT", "NEWS/E.DOC"},
     .folders = {"NEWS/D.TXT"},
     .request = "news",
     .body = "          C:\\NEWS\\*.TXT\n          C:\\NEWS\\*.TXT\n          C:\\NEWS\\*.TXT\n"},
    {.name = "TargetNamingNoFileStopsTheListAndSkipsTheDirectorySearch",
     .aliasList = "FILES C:\\LISTS\\GONE.TXT\nFILES C:\\LISTS\\FILES.TXT\n",
     .files = {"LISTS/FILES.TXT"},
     .request = "FILES",
     .body = ""},
    // The target is shown as written in the list, not as DOS reports the file.
    {.name = "EveryMatchingLineIsServed",
     .aliasList = "FILES C:\\LISTS\\FILES.TXT\nOTHER C:\\LISTS\\OTHER.TXT\nfiles c:\\lists\\More.txt\n",
     .files = {"LISTS/FILES.TXT", "LISTS/OTHER.TXT", "LISTS/MORE.TXT"},
     .request = "FILES",
     .body = "          C:\\LISTS\\FILES.TXT\n          c:\\lists\\More.txt\n"},
    {.name = "LineWithoutBlankIsItsOwnTarget",
     .aliasList = "README.TXT\n",
     .files = {"README.TXT"},
     .enter = "",
     .request = "readme.txt",
     .body = "          README.TXT\n"},
    {.name = "AliasIsComparedWhole",
     .aliasList = "FILESX C:\\LISTS\\FILES.TXT\nFILE C:\\LISTS\\FILES.TXT\nF*.* C:\\LISTS\\FILES.TXT\n",
     .files = {"LISTS/FILES.TXT"},
     .request = "FILES",
     .body = kSearched},
    {.name = "WithoutAMatchTheDirectoriesAreSearched",
     .aliasList = "FILES C:\\LISTS\\FILES.TXT\n",
     .request = "NEWS",
     .body = "          C:\\FILES\\NEWS\n\n...end search\n"},
    // No list, or one that cannot be opened, matches nothing.
    {.name = "MissingListMatchesNothing", .files = {"LISTS/FILES.TXT"}, .request = "FILES", .body = kSearched},
    {.name = "EmptyListFieldMeansNoList",
     .fdSys = SearchCase::ListFields{"C:\\IM\\REQDIRS.LST", ""},
     .files = {"LISTS/FILES.TXT"},
     .request = "FILES",
     .body = kSearched},
    {.name = "ListFieldNamingAFolderMatchesNothing",
     .fdSys = SearchCase::ListFields{"C:\\IM\\REQDIRS.LST", "C:\\LISTS"},
     .files = {"LISTS/FILES.TXT"},
     .request = "FILES",
     .body = kSearched},
    {.name = "CtrlZEndsTheList",
     .aliasList = "OTHER C:\\LISTS\\OTHER.TXT\r\n\x1a" "FILES C:\\LISTS\\FILES.TXT\r\n",
     .files = {"LISTS/FILES.TXT"},
     .request = "FILES",
     .body = kSearched},
    {.name = "LongLinesAreCutToEightyCharacters",
     .aliasList = "FILES " + kLongKept + "X\r\n",
     .files = {kLongDir + "/F.TXTX", kLongDir + "/F.TXT"},
     .request = "FILES",
     .body = "          " + kLongKept + "\n"},
    {.name = "LongLineCutTargetNamesNoFileYet",
     .aliasList = "FILES " + kLongKept + "X\r\n",
     .files = {kLongDir + "/F.TXTX"},
     .request = "FILES",
     .body = ""},
};

// SearchName makes the row's name the last part of the test's name, so names must be unique in the
// table and are best kept to letters and digits.
INSTANTIATE_TEST_SUITE_P(Rows, AliasSearch, ::testing::ValuesIn(kCases), SearchName);

}  // namespace
}  // namespace grabwise
