// The readers of the BBS caller files, and the fax mode.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "callmark/call_state.h"

namespace callmark {

void ReadRemoteAccessCaller(CallState& state);
void ReadSbbsCaller(CallState& state);
void ReadSuperCaller(CallState& state);
void ReadWildCatCaller(CallState& state);
void ReadTelegardCaller(CallState& state);
void SetIncomingFax(CallState& state);

// The caller file a mode reads, found as its reader finds it, and the
// BBS's name, for a watch. For WC this reads MakeWild.Dat and ends the run
// as the reader does when that fails. Only for modes with a file (not FAX).
struct CallerSource {
  std::string bbsName;
  std::string path;
};
CallerSource CallerSourceFor(std::string_view keyword);

// Whether a caller file of `bytes` bytes can be one its BBS has finished:
// at least one record, and whole records of the layout the mode (and for
// Telegard the size) names. Only for modes with a file (not FAX).
bool WholeCallerFile(std::string_view keyword, std::uint64_t bytes);

// The reader for an upper-cased mode keyword, or nullptr.
using Reader = void (*)(CallState&);
Reader ReaderFor(std::string_view keyword);

// The text at `at` of a record: its length byte, at most 30 characters,
// never past the record.
std::string_view CallerText(std::span<const std::uint8_t> record, std::size_t at);

// The "SUPER" numbers from the text at 102: B = A * 100 + B, C.
void SuperNumbers(std::string_view text, std::uint16_t& detailB, std::uint16_t& detailC);

}  // namespace callmark
