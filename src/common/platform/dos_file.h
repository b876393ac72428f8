// Record files and files of bytes, opened as DOS opens them.
//
// How each entry point fails, as its name says:
// - opening, creating and erasing (OpenFile, ResetLocked, Rewrite,
//   CreateNewFile, EraseStale, Erase), TryWrite and ReadOrError return 0
//   or the DOS error, and never stop the program; their result must be
//   looked at;
// - the calls named ...OrHalt stop it through the run-time error stop:
//   the record reads and writes, SeekOrHalt, FileSizeOrHalt,
//   FileStampOrHalt and CloseOrHalt (a read past the end of the file is
//   error 100); ReadUpToOrHalt and TryReadOrHalt only on a host read
//   error, the end of the file being no failure for them, only a shorter
//   count (or false).
// The replace of a whole file (file_replace.h) returns DOS errors too.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "common/platform/uninitialized_allocator.h"

namespace platform {

// An open host file: a descriptor on POSIX; on Windows a HANDLE, kept as
// an integer so that no header above the platform layer needs
// <windows.h>. -1 when closed.
#ifdef _WIN32
using HostFd = std::intptr_t;
#else
using HostFd = int;
#endif

// Open modes, given to each open: 2 reads and writes; 0x40 reads only,
// deny none (for a file another program, such as the mailer, may hold).
inline constexpr std::uint8_t kModeReadWrite = 2;
inline constexpr std::uint8_t kModeReadOnly = 0x40;

// A record file (record size 1 for a file of bytes). Reads are buffered,
// so reading record after record costs no system call per record.
struct DosFile {
  HostFd fd = -1;
  std::string name;         // the DOS text it was opened by, for messages
  std::uint32_t recordSize = 1;
  bool writable = false;
  std::uint64_t pos = 0;    // byte position of the next read or write
  // Grown without zeroing: only what a read filled is ever looked at.
  std::vector<std::uint8_t, UninitializedAllocator<std::uint8_t>> buffer;
  std::uint64_t bufferStart = 0;  // file offset of buffer[0]
  std::size_t bufferLength = 0;
  // A new file written beside its target, renamed over it when committed
  // (file_replace.h); removed when the handle closes without that.
  std::string newHostPath;
  std::string targetHostPath;
  // What the last fstat found, kept until the handle writes.
  bool statKnown = false;
  std::uint64_t knownSize = 0;
  std::int64_t knownMtime = 0;

  DosFile() = default;
  DosFile(const DosFile&) = delete;
  DosFile& operator=(const DosFile&) = delete;
  DosFile(DosFile&& other) noexcept;
  DosFile& operator=(DosFile&& other) noexcept;
  ~DosFile();  // closes without a test; a new file not committed is removed
};

bool IsOpen(const DosFile& f);

// Opens an existing file in the open `mode` (Reset). Only a regular file
// opens: a FIFO, device, socket or folder is access denied (5), without a
// wait.
[[nodiscard]] int OpenFile(DosFile& f, std::string_view name, std::uint32_t recordSize, std::uint8_t mode);

// Opens an existing file for reading and writing, then holds it under an
// exclusive lock until Close, so that parallel runs take turns at reading
// the size and writing.
[[nodiscard]] int ResetLocked(DosFile& f, std::string_view name, std::uint32_t recordSize);

// Creates a file, emptying an existing one (Rewrite). A file whose name
// matches without regard to case is replaced.
[[nodiscard]] int Rewrite(DosFile& f, std::string_view name, std::uint32_t recordSize);

// Creates a new file exclusively: never through a link, never over an
// existing entry (access denied).
[[nodiscard]] int CreateNewFile(DosFile& f, std::string_view name, std::uint32_t recordSize);

// Removes a stale file under any spelling of its name, as long as it is a
// regular file: 0 when none is left, 5 when something else is there.
[[nodiscard]] int EraseStale(std::string_view name);

// Deletes a file.
[[nodiscard]] int Erase(std::string_view name);

void SeekOrHalt(DosFile& f, std::uint64_t record);
std::uint64_t FileSizeOrHalt(DosFile& f);        // in whole records
void ReadOrHalt(DosFile& f, std::span<std::uint8_t> record);   // exactly one record
// The next record, read in place: a view into the read buffer, valid until
// the next operation on the file. A file that ends inside it is error 100.
std::span<const std::uint8_t> ReadRecordViewOrHalt(DosFile& f);
// The next whole records in the read buffer, at least one (else error 100),
// read in place and passed over; for scanning a file record by record.
std::span<const std::uint8_t> ReadRecordsViewOrHalt(DosFile& f);
void CloseOrHalt(DosFile& f);

// Reads up to `out.size()` bytes (a file of bytes); returns how many came.
std::size_t ReadUpToOrHalt(DosFile& f, std::span<std::uint8_t> out);
// Reads exactly `out.size()` bytes or returns false, the program going on.
[[nodiscard]] bool TryReadOrHalt(DosFile& f, std::span<std::uint8_t> out);
// Like TryReadOrHalt, with a failing host read returned as well: 0 (and `whole`
// tells whether all bytes came), or the DOS error.
[[nodiscard]] int ReadOrError(DosFile& f, std::span<std::uint8_t> out, bool& whole);
// Writes bytes at the current position; a failure is error 101.
void WriteBytesOrHalt(DosFile& f, std::span<const std::uint8_t> bytes);
// The same, returning 0 or the DOS error.
[[nodiscard]] int TryWrite(DosFile& f, std::span<const std::uint8_t> bytes);

// Writes a record at the current position; when the write fails, the file
// is cut back to the size it had, so no part of a record is left behind,
// and the program stops with the error.
void WriteWholeOrHalt(DosFile& f, std::span<const std::uint8_t> record);

// The modification stamp of an open file, packed (local time).
std::uint32_t FileStampOrHalt(DosFile& f);

// For the file services built on these (file_replace.cpp): `f` takes over
// an open host handle; and `f` is closed without a test, a new file not
// committed removed, as the destructor does.
void Adopt(DosFile& f, HostFd fd, std::string_view name, std::uint32_t recordSize, bool writable);
void Release(DosFile& f);

}  // namespace platform
