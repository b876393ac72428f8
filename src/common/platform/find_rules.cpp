/*
 * Turns a DOS wildcard pattern into a sorted list of matches held in FindState. StartFind empties
 * the list and splits the pattern, MatchedName tests a host name against the wildcard part, and
 * AddMatch stores a hit. FirstOfMatches must follow the last AddMatch, since it sorts the list
 * that FindNext then walks by index.
 */
#include "common/platform/find_rules.h"

#include <algorithm>

#include "common/platform/cp437.h"
#include "common/platform/dos_error.h"
#include "common/platform/dos_path.h"
#include "common/platform/dos_time.h"

namespace platform {
namespace {

char FoldAZ(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

// One part (name or extension): "*" any run, "?" one character or none
// once the text has ended.
bool MatchPart(std::string_view p, std::string_view s) {
  std::size_t pi = 0, si = 0;
  std::size_t starP = std::string_view::npos, starS = 0;
  while (si < s.size()) {
    if (pi < p.size() && p[pi] == '*') {
      starP = pi++;
      starS = si;
    } else if (pi < p.size() && (p[pi] == '?' || FoldAZ(p[pi]) == FoldAZ(s[si]))) {
      ++pi;
      ++si;
    } else if (starP != std::string_view::npos) {
      // On a mismatch the last "*" swallows one more character and matching resumes just behind
      // it. "A*C" on "ABCC" first pairs C with the third character, finds text left over, and
      // retries from the fourth.
      pi = starP + 1;
      si = ++starS;
    } else {
      return false;
    }
  }
  while (pi < p.size() && (p[pi] == '*' || p[pi] == '?')) ++pi;
  return pi == p.size();
}

void SplitExtension(std::string_view text, std::string_view& name, std::string_view& ext) {
  std::size_t dot = text.find_last_of('.');
  if (dot == std::string_view::npos) {
    name = text;
    ext = {};
  } else {
    name = text.substr(0, dot);
    ext = text.substr(dot + 1);
  }
}

}  // namespace

// Name and extension are matched apart, split at the last dot, so "*" alone finds only names with
// an empty extension: README but not README.TXT.
bool MatchDosPattern(std::string_view pattern, std::string_view name) {
  if (pattern == "*.*") return true;
  std::string_view pn, pe, nn, ne;
  SplitExtension(pattern, pn, pe);
  SplitExtension(name, nn, ne);
  return MatchPart(pn, nn) && MatchPart(pe, ne);
}

std::optional<std::string> FolderOfPattern(std::string_view pattern, std::string_view& namePattern) {
  std::size_t cut = pattern.find_last_of("\\/");
  std::string_view dirText;
  if (cut != std::string_view::npos) {
    // The separator stays with the folder, so "C:\*.TXT" searches "C:\" and not the bare "C:".
    // `namePattern` is a view into `pattern` and must not outlive its text.
    dirText = pattern.substr(0, cut + 1);
    namePattern = pattern.substr(cut + 1);
  } else if (pattern.size() >= 2 && pattern[1] == ':') {
    dirText = pattern.substr(0, 2);
    namePattern = pattern.substr(2);
  } else {
    namePattern = pattern;
  }
  if (dirText.empty()) return std::string(".");
  return HostPath(dirText);
}

std::uint8_t ExcludedAttributes(std::uint8_t attrMask) {
  // Only these four attributes can exclude an entry; a mask of 0 excludes all four.
  return static_cast<std::uint8_t>(~attrMask & (kAttrHidden | kAttrSystem | kAttrVolume | kAttrDirectory));
}

std::string UpperAZ(std::string_view name) {
  std::string upper(name.size(), '\0');
  std::transform(name.begin(), name.end(), upper.begin(), FoldAZ);
  return upper;
}

std::optional<std::string> StartFind(FindState& state, std::string_view pattern, std::string_view& namePattern) {
  state.matches.clear();
  state.next = 0;
  return FolderOfPattern(pattern, namePattern);
}

std::optional<std::string> MatchedName(std::string_view hostName, std::string_view namePattern) {
  if (hostName == "." || hostName == "..") return std::nullopt;
  // Converted before matching, so that "?" stands for one code page 437 character, not one UTF-8
  // byte.
  std::string name = Utf8ToCp437(hostName);
  if (!MatchDosPattern(namePattern, name)) return std::nullopt;
  return name;
}

void AddMatch(FindState& state, std::string_view name, std::uint8_t attr, std::uint8_t details, std::time_t mtime,
              std::uint64_t size) {
  SearchRec found;
  found.name = UpperAZ(name);
  found.attr = attr;
  if ((details & kFindStamp) != 0) found.stamp = PackDosStamp(LocalDateTime(mtime));
  if ((details & kFindSize) != 0) found.size = size;
  state.matches.push_back(std::move(found));
}

int FirstOfMatches(FindState& state, SearchRec& rec) {
  std::sort(state.matches.begin(), state.matches.end(),
            [](const SearchRec& a, const SearchRec& b) { return a.name < b.name; });
  return FindNext(state, rec);
}

int FindNext(FindState& state, SearchRec& rec) {
  // At the end `rec` and the index stay as they are, so further calls give the same answer.
  if (state.next >= state.matches.size()) return kNoMoreFiles;
  rec = state.matches[state.next++];
  return kOk;
}

}  // namespace platform
