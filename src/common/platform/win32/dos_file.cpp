// Record files and files of bytes on Windows.
#include "common/platform/dos_file.h"

#include "common/platform/halt.h"

namespace platform {

// Windows: not yet
DosFile::DosFile(DosFile&&) noexcept {}
// Windows: not yet
DosFile& DosFile::operator=(DosFile&&) noexcept { return *this; }
// Windows: not yet
DosFile::~DosFile() = default;

// Windows: not yet
bool IsOpen(const DosFile&) { return false; }
// Windows: not yet
int OpenFile(DosFile&, std::string_view, std::uint32_t, std::uint8_t) { return 5; }
// Windows: not yet
int ResetLocked(DosFile&, std::string_view, std::uint32_t) { return 5; }
// Windows: not yet
int Rewrite(DosFile&, std::string_view, std::uint32_t) { return 5; }
// Windows: not yet
int CreateNewFile(DosFile&, std::string_view, std::uint32_t) { return 5; }
// Windows: not yet
int EraseStale(std::string_view) { return 5; }
// Windows: not yet
int Erase(std::string_view) { return 5; }
// Windows: not yet
void SeekOrHalt(DosFile&, std::uint64_t) { RunError(5, {}); }
// Windows: not yet
std::uint64_t FileSizeOrHalt(DosFile&) { RunError(5, {}); }
// Windows: not yet
void ReadOrHalt(DosFile&, std::span<std::uint8_t>) { RunError(5, {}); }
// Windows: not yet
std::span<const std::uint8_t> ReadRecordViewOrHalt(DosFile&) { RunError(5, {}); }
// Windows: not yet
std::span<const std::uint8_t> ReadRecordsViewOrHalt(DosFile&) { RunError(5, {}); }
// Windows: not yet
void CloseOrHalt(DosFile&) {}
// Windows: not yet
std::size_t ReadUpToOrHalt(DosFile&, std::span<std::uint8_t>) { RunError(5, {}); }
// Windows: not yet
bool TryReadOrHalt(DosFile&, std::span<std::uint8_t>) { return false; }
// Windows: not yet
int ReadOrError(DosFile&, std::span<std::uint8_t>, bool& whole) {
  whole = false;
  return 5;
}
// Windows: not yet
void WriteBytesOrHalt(DosFile&, std::span<const std::uint8_t>) { RunError(5, {}); }
// Windows: not yet
int TryWrite(DosFile&, std::span<const std::uint8_t>) { return 5; }
// Windows: not yet
void WriteWholeOrHalt(DosFile&, std::span<const std::uint8_t>) { RunError(5, {}); }
// Windows: not yet
std::uint32_t FileStampOrHalt(DosFile&) { RunError(5, {}); }
// Windows: not yet
void Adopt(DosFile&, HostFd, std::string_view, std::uint32_t, bool) {}
// Windows: not yet
void Release(DosFile&) {}

}  // namespace platform
