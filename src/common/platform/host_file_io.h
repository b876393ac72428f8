// The host calls under a record file (dos_file.cpp): reads and writes at an
// offset, cutting, closing, the size and stamp, and the lock runs take turns
// by. Each host has its own (host_file_io.cpp, win32/host_file_io.cpp).
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "common/platform/dos_file.h"
#include "common/platform/host_open.h"

namespace platform {

// True while `fd` holds an open file.
bool HostFdOpen(HostFd fd);

// Reads up to `into.size()` bytes at `offset`, moving no position other
// reads go by; `got` is 0 at the end of the file. False with the DOS error
// in `err` (the host's reason kept, dos_error.h) when the read fails.
bool ReadHostAt(HostFd fd, std::span<std::uint8_t> into, std::uint64_t offset, std::size_t& got, int& err);

// Writes `bytes`, or as many as one host write takes, at `offset`; `wrote`
// tells how many. False with the DOS error in `err` when the write fails.
bool WriteHostAt(HostFd fd, std::span<const std::uint8_t> bytes, std::uint64_t offset, std::size_t& wrote,
                 int& err);

// Cuts the file to `size` bytes. False with the DOS error in `err`.
bool CutHost(HostFd fd, std::uint64_t size, int& err);

// Closes `fd`; a file opened for writing first gives up the lock
// TryLockHost took. False with the host's own error code in `hostErr`
// when the close failed; CloseErrorOf tells that as a DOS error.
bool CloseHost(HostFd fd, bool writable, int& hostErr);
int CloseErrorOf(int hostErr);

// The size of a file and its last write, in seconds since 1970 (UTC).
struct SizeAndTime {
  std::uint64_t size = 0;
  std::int64_t mtime = 0;
};

// What the one look at a file's opening found.
SizeAndTime OpenedSizeAndTime(const HostFile& opened);

// The same, looked at now. 0, or the DOS error the look failed with.
int SizeAndTimeNow(HostFd fd, SizeAndTime& now);

// One try at the exclusive lock on a file opened for writing, without a
// wait: taken, held by another run, or not to be had here at all.
enum class LockTry { kTaken, kHeld, kNoLocks };
LockTry TryLockHost(HostFd fd);
void PauseMs(int ms);

// Removes a host file by its path, without a test (a new file not
// committed).
void RemoveHostFile(const std::string& host);

// Opens `host` for reading and writing as a regular file, making it when
// it is missing (Rewrite's open). 0 or the DOS error.
int OpenForRewrite(const std::string& host, HostFile& out);

}  // namespace platform
