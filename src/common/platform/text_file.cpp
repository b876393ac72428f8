#include "common/platform/text_file.h"

#include <algorithm>
#include <cstring>

#include "common/platform/dos_error.h"
#include "common/platform/file_replace.h"
#include "common/platform/halt.h"

namespace platform {
namespace {

constexpr std::uint8_t kCtrlZ = 0x1A;
constexpr std::size_t kFlushAt = 64 * 1024;
constexpr std::size_t kLineStep = 512;

// The next byte, or -1 at the end of the file.
int GetByte(TextFile& t) {
  std::uint8_t b = 0;
  if (ReadUpToOrHalt(t.file, std::span<std::uint8_t>(&b, 1)) == 0) return -1;
  return b;
}

// Gives back the byte just read; it is still in the read buffer.
void UngetByte(TextFile& t) { t.file.pos -= 1; }

// The bytes from the position to the end of the read buffer, read from the
// file when none is buffered; empty at the end of the file.
std::span<const std::uint8_t> Buffered(TextFile& t) {
  DosFile& f = t.file;
  if (f.pos < f.bufferStart || f.pos >= f.bufferStart + f.bufferLength) {
    if (GetByte(t) < 0) return {};
    UngetByte(t);
  }
  const std::size_t offset = static_cast<std::size_t>(f.pos - f.bufferStart);
  return std::span<const std::uint8_t>(f.buffer.data() + offset, f.bufferLength - offset);
}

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
  t.noCtrlZBefore = 0;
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

bool TextEofOrHalt(TextFile& t) {
  if (!IsOpen(t.file)) RunError(kFileNotOpen, t.file.name.empty() ? std::string() : "on " + t.file.name);
  if (t.atEnd) return true;
  std::span<const std::uint8_t> next = Buffered(t);
  if (next.empty() || next[0] == kCtrlZ) {
    if (!next.empty()) t.file.pos += 1;
    t.atEnd = true;
    return true;
  }
  return false;
}

bool ReadLineOrHalt(TextFile& t, std::string& line, std::size_t capacity) {
  line.clear();
  if (TextEofOrHalt(t)) return false;
  for (;;) {
    std::span<const std::uint8_t> next = Buffered(t);
    if (next.empty()) {
      t.atEnd = true;
      break;
    }
    // The line's end is looked for with memchr, a step of at most 512
    // bytes at a time, so a long line without an end is not searched
    // three times over the whole buffer.
    const std::size_t step = std::min<std::size_t>(next.size(), kLineStep);
    const char* from = reinterpret_cast<const char*>(next.data());
    std::size_t end = step;
    if (const void* lf = std::memchr(from, '\n', end)) end = static_cast<std::size_t>(static_cast<const char*>(lf) - from);
    if (const void* cr = std::memchr(from, '\r', end)) end = static_cast<std::size_t>(static_cast<const char*>(cr) - from);
    if (t.file.pos + end > t.noCtrlZBefore) {
      // A Ctrl-Z is rare: the rest of the buffer is searched once.
      const std::size_t known = static_cast<std::size_t>(std::max(t.noCtrlZBefore, t.file.pos) - t.file.pos);
      const void* z = std::memchr(from + known, kCtrlZ, next.size() - known);
      t.noCtrlZBefore = t.file.pos + (z != nullptr ? static_cast<std::size_t>(static_cast<const char*>(z) - from) : next.size());
      end = std::min<std::size_t>(end, static_cast<std::size_t>(t.noCtrlZBefore - t.file.pos));
    }
    if (line.size() < capacity) line.append(from, std::min(end, capacity - line.size()));
    t.file.pos += end;
    if (end == step) continue;  // no end in this step
    const char stop = from[end];
    t.file.pos += 1;
    if (stop == static_cast<char>(kCtrlZ)) {
      t.atEnd = true;
    } else if (stop == '\r') {
      // CR LF is one line end, also when the LF comes only with the next
      // read of the file.
      std::span<const std::uint8_t> after = end + 1 < next.size() ? next.subspan(end + 1) : Buffered(t);
      if (!after.empty() && after[0] == '\n') t.file.pos += 1;
    }
    break;
  }
  return true;
}

int TryWriteText(TextFile& t, std::string_view text) {
  if (!IsOpen(t.file)) return kFileNotOpen;
  t.pending.append(text);
  return t.pending.size() >= kFlushAt ? FlushPending(t) : kOk;
}

std::string& PendingText(TextFile& t) { return t.pending; }

int TryWriteFull(TextFile& t) { return TryWriteText(t, {}); }

void WriteTextOrHalt(TextFile& t, std::string_view text) {
  int err = TryWriteText(t, text);
  if (err != kOk) RunError(err == kFileNotOpen ? err : kDiskWriteError, "writing " + t.file.name);
}

void WriteLineOrHalt(TextFile& t, std::string_view text) {
  WriteTextOrHalt(t, text);
  WriteTextOrHalt(t, "\r\n");
}

void CloseTextOrHalt(TextFile& t) {
  int err = FlushPending(t);
  if (err != kOk) RunError(kDiskWriteError, "writing " + t.file.name);
  CloseOrHalt(t.file);
}

}  // namespace platform
