// Callmark's modes: the keyword of the command line, the BBS it names, how
// its caller file is found, and the reader that takes the call from it.
#pragma once

#include <cstdint>
#include <string_view>

#include "callmark/call_state.h"
#include "callmark/readers.h"

namespace callmark {

struct Mode {
  std::string_view keyword;  // upper case
  std::string_view bbsName;
  // Where the caller file is; nullptr for a mode without one (FAX).
  CallerFileAt (*find)();
  // Takes the call from the file found (an empty one where none is).
  void (*read)(const CallerFileAt& file, CallState& state);
  // The record size of a caller file of that many bytes (Telegard's size
  // names its layout); nullptr where there is no file.
  std::uint32_t (*recordSize)(std::uint64_t fileBytes);
};

// The mode of an upper-cased keyword, or nullptr.
const Mode* ModeFor(std::string_view keyword);

// Whether a caller file of `bytes` bytes can be one its BBS has finished:
// at least one record, and whole records of the layout the mode (and for
// Telegard the size) names. Only for modes with a file (not FAX).
bool WholeCallerFile(const Mode& mode, std::uint64_t bytes);
bool WholeCallerFile(std::string_view keyword, std::uint64_t bytes);

}  // namespace callmark
