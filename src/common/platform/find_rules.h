// The steps of a find-first that do not depend on the host: where the
// pattern's folder is, which attributes the mask leaves out, the names as
// DOS reports them and the order of the matches.
#pragma once

#include <cstdint>
#include <ctime>
#include <optional>
#include <string>
#include <string_view>

#include "common/platform/dos_find.h"

namespace platform {

// The host folder a pattern searches, and the wildcard name it holds;
// empty when the folder's drive is not mapped.
std::optional<std::string> FolderOfPattern(std::string_view pattern, std::string_view& namePattern);

// Starts a search with no matches: the folder and wildcard name as above.
std::optional<std::string> StartFind(FindState& state, std::string_view pattern, std::string_view& namePattern);

// A listed host name in code page 437, when it is neither "." nor ".." and
// the wildcard name matches it.
std::optional<std::string> MatchedName(std::string_view hostName, std::string_view namePattern);

// Adds a match of `name` (code page 437), with the stamp and size
// (`mtime`, `size`) where the details ask for them.
void AddMatch(FindState& state, std::string_view name, std::uint8_t attr, std::uint8_t details, std::time_t mtime,
              std::uint64_t size);

// The attributes an entry must not carry to match under `attrMask`.
std::uint8_t ExcludedAttributes(std::uint8_t attrMask);

// A name as a search reports it: upper-cased (A to Z).
std::string UpperAZ(std::string_view name);

// Puts the matches in the order every search gives them (by name, byte
// order) and hands out the first.
int FirstOfMatches(FindState& state, SearchRec& rec);

}  // namespace platform
