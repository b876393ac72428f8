// The BBS caller files: where each is found and the readers that take the
// last call from them, and the fax mode.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "callmark/call_state.h"

namespace callmark {

// Where a caller file is: its folder (with its trailing backslash) and its
// name, which a "Not Found!" line shows apart.
struct CallerFileAt {
  std::string folder;
  std::string name;
  std::string Path() const { return folder + name; }
};

// Each BBS's caller file, through its environment variable. WildCat!'s
// folder is read from MakeWild.Dat; a MakeWild.Dat not found ends the run.
CallerFileAt RemoteAccessFile();
CallerFileAt SbbsFile();
CallerFileAt WildCatFile();
CallerFileAt TelegardFile();

// The readers: the call from the file found into the state. A file that
// cannot be opened ends the run through the not-found exit.
void ReadRemoteAccessCaller(const CallerFileAt& file, CallState& state);
void ReadSbbsCaller(const CallerFileAt& file, CallState& state);
void ReadSuperCaller(const CallerFileAt& file, CallState& state);
void ReadWildCatCaller(const CallerFileAt& file, CallState& state);
void ReadTelegardCaller(const CallerFileAt& file, CallState& state);
// An incoming fax has no file: the call is the fax itself, now.
void SetIncomingFax(const CallerFileAt& none, CallState& state);

// The record size of each caller file; Telegard's is named by the file's
// size.
std::uint32_t RemoteAccessRecordSize(std::uint64_t fileBytes);
std::uint32_t SbbsRecordSize(std::uint64_t fileBytes);
std::uint32_t WildCatRecordSize(std::uint64_t fileBytes);
std::uint32_t TelegardRecordSize(std::uint64_t fileBytes);

// The text at `at` of a record: its length byte, at most 30 characters,
// never past the record.
std::string_view CallerText(std::span<const std::uint8_t> record, std::size_t at);

// The "SUPER" numbers from the text at 102: B = A * 100 + B, C.
void SuperNumbers(std::string_view text, std::uint16_t& detailB, std::uint16_t& detailC);

}  // namespace callmark
