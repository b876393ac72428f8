// Where a BBS or tosser keeps its files: the directory its environment
// variable names.
#pragma once

#include <string>
#include <string_view>

#include "common/frame.h"
#include "common/platform/program.h"

namespace quillbox {

// The variable's value as a directory text; empty (the current directory)
// when it is unset or empty.
inline std::string SourceDirectory(std::string_view envName) { return common::AddBackslash(platform::GetEnv(envName)); }

}  // namespace quillbox
