/*
 * Reads and writes DOS text a line at a time on top of a DosFile. Reading goes byte by byte:
 * TextEof looks one byte ahead and gives it back, and ReadLine builds on it. Written text gathers
 * in `pending` and reaches the file when that fills up, or at CommitText or CloseText, so a writer
 * must end with one of the two.
 */
#include "platform/text_file.h"

#include "platform/dos_error.h"
#include "platform/program.h"

namespace platform {
namespace {

constexpr std::uint8_t kCtrlZ = 0x1A;
// A threshold, not a limit: text is appended whole before the size is checked.
constexpr std::size_t kFlushAt = 64 * 1024;

// The next byte, or -1 at the end of the file.
int GetByte(TextFile& t) {
  std::uint8_t b = 0;
  if (ReadUpTo(t.file, std::span<std::uint8_t>(&b, 1)) == 0) return -1;
  return b;
}

// Gives back the byte just read; it is still in the read buffer.
void UngetByte(TextFile& t) { t.file.pos -= 1; }

int FlushPending(TextFile& t) {
  if (t.pending.empty()) return kOk;
  int err = TryWrite(t.file, std::span<const std::uint8_t>(
                                 reinterpret_cast<const std::uint8_t*>(t.pending.data()), t.pending.size()));
  // Cleared on failure too, so a later commit or close does not write the same text again.
  t.pending.clear();
  return err;
}

void Start(TextFile& t, bool reading) {
  t.reading = reading;
  t.atEnd = false;
  t.pending.clear();
}

}  // namespace

int OpenText(TextFile& t, std::string_view name) {
  Start(t, true);
  return OpenFile(t.file, name, 1, kModeReadOnly);
}

int CreateText(TextFile& t, std::string_view name) {
  Start(t, false);
  return Rewrite(t.file, name, 1);
}

int CreateTextBeside(TextFile& t, std::string_view target) {
  Start(t, false);
  return RewriteBeside(t.file, target, 1);
}

int CommitText(TextFile& t) {
  int err = FlushPending(t);
  if (err != kOk) {
    // After a failed write the file is discarded rather than committed with part of its text.
    DiscardFile(t.file);
    return err;
  }
  return CommitFile(t.file);
}

// The byte tested is given back unless it is Ctrl-Z; `atEnd` then keeps later calls from reading
// past it.
bool TextEof(TextFile& t) {
  if (!IsOpen(t.file)) RunError(kFileNotOpen, t.file.name.empty() ? std::string() : "on " + t.file.name);
  if (t.atEnd) return true;
  int b = GetByte(t);
  if (b < 0 || b == kCtrlZ) {
    t.atEnd = true;
    return true;
  }
  UngetByte(t);
  return false;
}

bool ReadLine(TextFile& t, std::string& line, std::size_t capacity) {
  line.clear();
  if (TextEof(t)) return false;
  for (;;) {
    int b = GetByte(t);
    if (b < 0 || b == kCtrlZ) {
      // Text before a Ctrl-Z still counts as a line: "AB" and Ctrl-Z return "AB" and true, and the
      // next call returns false.
      t.atEnd = true;
      break;
    }
    if (b == '\n') break;
    if (b == '\r') {
      int next = GetByte(t);
      // A CR alone ends the line, so the byte after it starts the next one: "A", CR, "B" reads as
      // "A", then "B".
      if (next >= 0 && next != '\n') UngetByte(t);
      break;
    }
    if (line.size() < capacity) line += static_cast<char>(b);
  }
  return true;
}

int TryWriteText(TextFile& t, std::string_view text) {
  if (!IsOpen(t.file)) return kFileNotOpen;
  t.pending.append(text);
  return t.pending.size() >= kFlushAt ? FlushPending(t) : kOk;
}

void WriteText(TextFile& t, std::string_view text) {
  int err = TryWriteText(t, text);
  if (err != kOk) RunError(err == kFileNotOpen ? err : kDiskWriteError, "writing " + t.file.name);
}

void WriteLine(TextFile& t, std::string_view text) {
  WriteText(t, text);
  WriteText(t, "\r\n");
}

void CloseText(TextFile& t) {
  int err = FlushPending(t);
  if (err != kOk) RunError(kDiskWriteError, "writing " + t.file.name);
  Close(t.file);
}

}  // namespace platform
