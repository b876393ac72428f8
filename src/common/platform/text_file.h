// DOS text files: lines in code page 437.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "common/platform/dos_file.h"

namespace platform {

// Reading: a line ends at CR LF, at LF alone or at CR alone; a Ctrl-Z
// (0x1A) ends the file. Writing: lines end in CR LF; output is buffered.
struct TextFile {
  DosFile file;
  bool reading = false;
  bool atEnd = false;           // Ctrl-Z seen, or no more bytes
  std::string pending;          // written text not yet on disk
  // Reading: no Ctrl-Z lies between the position and this offset (or one
  // lies at it), so one search of the buffer serves many lines.
  std::uint64_t noCtrlZBefore = 0;
};

// Opens for reading, read access only. Returns 0 or the DOS error.
[[nodiscard]] int OpenText(TextFile& t, std::string_view name);
// Creates (or empties) for writing. Returns 0 or the DOS error.
[[nodiscard]] int CreateText(TextFile& t, std::string_view name);
// Creates a new file beside `target` for writing, committed by CommitText.
[[nodiscard]] int CreateTextBeside(TextFile& t, std::string_view target);
// Writes what is pending, flushes and renames over the target. 0 or error.
[[nodiscard]] int CommitText(TextFile& t);

// True when no further line can be read.
bool TextEofOrHalt(TextFile& t);
// Reads the next line, keeping its first `capacity` characters; the rest
// of the line is passed over. False at the end of the file.
bool ReadLineOrHalt(TextFile& t, std::string& line, std::size_t capacity = 255);

// Writing; a failure ends the program with error 101.
void WriteTextOrHalt(TextFile& t, std::string_view text);
void WriteLineOrHalt(TextFile& t, std::string_view text = {});
// Like WriteTextOrHalt/WriteLineOrHalt, but returning 0 or the DOS error.
[[nodiscard]] int TryWriteText(TextFile& t, std::string_view text);
// Writing in place: the text not yet written, for lines to be appended to
// it; TryWriteFull then writes it out once it holds 64 KiB, as the writes
// above do. 0 or the DOS error.
std::string& PendingText(TextFile& t);
[[nodiscard]] int TryWriteFull(TextFile& t);
// Flushes and closes; a failure ends the program through the error stop.
void CloseTextOrHalt(TextFile& t);

}  // namespace platform
