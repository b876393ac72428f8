#include "grabwise/request_search.h"

#include <string>

#include "common/frame.h"
#include "common/platform/console.h"
#include "common/platform/dos_error.h"
#include "common/platform/dos_find.h"
#include "common/platform/text_file.h"
#include "grabwise/alias_line.h"

namespace grabwise {
namespace {

constexpr std::size_t kListLineMax = 80;
constexpr std::size_t kSearchNameMax = 12;  // eight, a dot and three
constexpr std::string_view kIndent = "          ";

// Equal with A to Z folded, as the names are compared lower-cased; checked
// in place, since every line of a long list is compared.
bool SameFolded(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  auto fold = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
  for (std::size_t i = 0; i < a.size(); ++i)
    if (fold(a[i]) != fold(b[i])) return false;
  return true;
}

}  // namespace

bool IsPlainFileName(std::string_view requestedName) {
  return requestedName.find_first_of("\\/:") == std::string_view::npos;
}

bool AliasSearch(std::string_view aliasList, std::string_view requestedName) {
  if (aliasList.empty() || !IsPlainFileName(requestedName)) return false;
  platform::TextFile list;
  if (platform::OpenText(list, aliasList) != platform::kOk) return false;
  const std::string_view wanted = requestedName;
  bool matched = false;
  std::string line;
  while (platform::ReadLineOrHalt(list, line, kListLineMax)) {
    AliasLine alias = ParseAliasLine(line);
    if (!SameFolded(alias.Alias, wanted)) continue;
    matched = true;
    platform::FindState state;
    platform::SearchRec rec;
    // Only names are shown: nothing else of a match is looked up.
    int found = platform::FindFirst(alias.Target, platform::kAttrArchive, state, rec, platform::kFindNameOnly);
    if (found != platform::kOk) break;
    for (; found == platform::kOk; found = platform::FindNext(state, rec)) {
      platform::console::Write(kIndent);
      platform::console::WriteLine(alias.Target);
    }
  }
  platform::CloseTextOrHalt(list);
  return matched;
}

void DirectorySearch(std::string_view directoryList, std::string_view requestedName) {
  namespace console = platform::console;
  if (!directoryList.empty()) {
    platform::TextFile list;
    if (platform::OpenText(list, directoryList) != platform::kOk)
      common::FatalNotFound("", directoryList, /*restoreCursor=*/true);
    if (IsPlainFileName(requestedName)) {
      const std::string name = common::Cut(requestedName, kSearchNameMax);
      std::string line;
      while (platform::ReadLineOrHalt(list, line, kListLineMax)) {
        const std::string dir = common::AddBackslash(line);
        platform::FindState state;
        platform::SearchRec rec;
        for (int found = platform::FindFirst(common::JoinedPath(dir, name), platform::kAttrArchive, state, rec,
                                             platform::kFindNameOnly);
             found == platform::kOk; found = platform::FindNext(state, rec)) {
          console::Write(kIndent);
          console::Write(dir);
          console::WriteLine(rec.name);
        }
      }
    }
    platform::CloseTextOrHalt(list);
  }
  console::WriteLine();
  console::WriteLine("...end search");
}

}  // namespace grabwise
