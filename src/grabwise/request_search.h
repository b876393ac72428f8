// What a request would be served: the target of a matching alias, or the
// matching files of the request directories.
#pragma once

#include <string_view>

namespace grabwise {

// A request names a file, never a path: a name holding "\", "/" or ":"
// comes from a remote system that wants to look outside the request
// directories, and is served nothing.
bool IsPlainFileName(std::string_view requestedName);

// Reads the alias list (empty name: there is none; a list that cannot be
// opened: no alias matches). For each line whose alias equals the request
// without regard to case, writes one line per file its target names; a
// target that names no file stops the reading. True when any alias matched.
bool AliasSearch(std::string_view aliasList, std::string_view requestedName);

// Lists the files matching the first 12 characters of the request in every
// directory of the list (empty name: there is none, nothing is searched),
// then an empty line and "...end search". A list that cannot be opened
// ends the run through FatalNotFound.
void DirectorySearch(std::string_view directoryList, std::string_view requestedName);

}  // namespace grabwise
