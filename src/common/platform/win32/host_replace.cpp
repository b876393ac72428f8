// The host's part of replacing a file whole on Windows: the new file is
// flushed and moved over the target in one MoveFileExW. A target another
// program holds open without sharing its deletion (DOSBox, the mailer, a C
// runtime's fopen) cannot be replaced while it does; the move is tried
// again for a while.
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <chrono>
#include <cstdint>
#include <string>

#include "common/platform/dos_error.h"
#include "common/platform/dos_path.h"
#include "common/platform/host_open.h"
#include "common/platform/host_replace.h"
#include "common/platform/new_file_name.h"
#include "common/platform/win32/wide_text.h"

namespace platform {
namespace {

constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
// How long a commit waits for another program to let go of the target,
// and how often it looks.
constexpr std::chrono::milliseconds kHeldWait{2000};
constexpr DWORD kHeldRetryMs = 50;

// What stands at a target's place.
enum class Target { kMissing, kFile, kRefused };

// A missing target, a regular file with one name that is not read-only,
// or anything else (refused). `linked`: where a link at the place points,
// left empty when the place holds no link. `err` for a look that failed.
Target LookAtTarget(const std::string& host, std::string* linked, int& err) {
  err = kOk;
  const std::wstring wide = win32::Utf16Of(host);
  const DWORD attributes = GetFileAttributesW(wide.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) {
    const DWORD why = GetLastError();
    if (why == ERROR_FILE_NOT_FOUND) return Target::kMissing;
    err = OpenErrorOf(static_cast<int>(why), host, /*creating=*/true);
    return Target::kRefused;
  }
  if ((attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE)) != 0) return Target::kRefused;
  // Opened for its attributes only: no other program's sharing refuses
  // that, nor does it disturb anyone. A link is followed to its file; one
  // that points nowhere is refused.
  HANDLE h = CreateFileW(wide.c_str(), FILE_READ_ATTRIBUTES, kShareAll, nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS,
                         nullptr);
  if (h == INVALID_HANDLE_VALUE) return Target::kRefused;
  BY_HANDLE_FILE_INFORMATION info{};
  bool file = GetFileType(h) == FILE_TYPE_DISK && GetFileInformationByHandle(h, &info) &&
              (info.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE)) == 0 &&
              info.nNumberOfLinks <= 1 && (info.dwFileAttributes & FILE_ATTRIBUTE_READONLY) == 0;
  if (file && (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0) {
    wchar_t path[MAX_PATH * 4];
    const DWORD n = GetFinalPathNameByHandleW(h, path, MAX_PATH * 4, FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
    file = linked != nullptr && n > 0 && n < MAX_PATH * 4;
    if (file) {
      std::string final = win32::Utf8Of(std::wstring_view(path, n));
      // "\\?\C:\..." and "\\?\UNC\server\..." as the ordinary calls spell them.
      if (final.rfind("\\\\?\\UNC\\", 0) == 0)
        final = "\\\\" + final.substr(8);
      else if (final.rfind("\\\\?\\", 0) == 0)
        final = final.substr(4);
      *linked = std::move(final);
    }
  }
  CloseHandle(h);
  return file ? Target::kFile : Target::kRefused;
}

// Whether the process of a leftover's name is gone: no process has that
// id, or the one that has it has ended (its handle still held somewhere).
// One we may not look at is there.
bool ProcessGone(std::int64_t pid) {
  HANDLE p = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, static_cast<DWORD>(pid));
  if (p == nullptr) return GetLastError() == ERROR_INVALID_PARAMETER;
  DWORD code = 0;
  const bool ended = GetExitCodeProcess(p, &code) && code != STILL_ACTIVE;
  CloseHandle(p);
  return ended;
}

// Moves the new file over the target. While another program holds the
// target (a sharing violation, or access denied with the target still a
// file we may replace), the move is tried again every 50 ms for about 2 s.
int MoveOver(const std::string& from, const std::string& to) {
  const std::wstring wideFrom = win32::Utf16Of(from);
  const std::wstring wideTo = win32::Utf16Of(to);
  const auto deadline = std::chrono::steady_clock::now() + kHeldWait;
  for (;;) {
    if (MoveFileExW(wideFrom.c_str(), wideTo.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) return kOk;
    const DWORD err = GetLastError();
    int lookErr = kOk;
    const bool held = (err == ERROR_SHARING_VIOLATION || err == ERROR_ACCESS_DENIED) &&
                      LookAtTarget(to, nullptr, lookErr) == Target::kFile;
    if (!held || std::chrono::steady_clock::now() >= deadline) return DosErrorFromWin32(err, true);
    Sleep(kHeldRetryMs);
  }
}

// The new file takes the attributes besides read-only that DOS programs
// see of the target (hidden, system), as the POSIX build keeps the
// target's permissions; the security it has comes from its folder.
void KeepAttributes(HANDLE h, const std::string& target) {
  const DWORD attributes = GetFileAttributesW(win32::Utf16Of(target).c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) return;
  const DWORD kept = attributes & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM);
  if (kept == 0) return;
  FILE_BASIC_INFO basic{};  // times of 0 stay as they are
  basic.FileAttributes = FILE_ATTRIBUTE_ARCHIVE | kept;
  SetFileInformationByHandle(h, FileBasicInfo, &basic, sizeof basic);
}

}  // namespace

// `name` in the folder `dir`, with the separator the folder uses.
std::string InFolder(const std::string& dir, const std::string& name) {
  if (dir.empty() || dir == ".") return name;
  if (dir.back() == '\\' || dir.back() == '/' || dir.back() == ':') return dir + name;
  const std::size_t last = dir.find_last_of("/\\");
  return dir + (last == std::string::npos ? '\\' : dir[last]) + name;
}

std::string BaseName(const std::string& host) {
  const std::size_t slash = host.find_last_of("/\\");
  return slash == std::string::npos ? host : host.substr(slash + 1);
}

// The file a rewrite replaces: the target, or the file a link there points
// to, by the name it has on disk, which may not exist yet. Refused (5)
// when it is anything but a regular file with one name, not read-only.
int ResolveTarget(const std::string& host, std::string& final) {
  std::string linked;
  int err = kOk;
  const Target target = LookAtTarget(host, &linked, err);
  if (target == Target::kRefused) return err != kOk ? err : kAccessDenied;
  final = linked.empty() ? host : linked;
  if (target == Target::kMissing || final.find_first_of("*?") != std::string::npos) return kOk;
  // The move gives the target the name it is given: the one on disk, so
  // the file keeps its spelling.
  WIN32_FIND_DATAW found{};
  HANDLE h = FindFirstFileW(win32::Utf16Of(final).c_str(), &found);
  if (h == INVALID_HANDLE_VALUE) return kOk;
  FindClose(h);
  final = InFolder(ParentFolder(final), win32::Utf8Of(found.cFileName));
  return kOk;
}

// Leftover new files in a folder whose process is gone (killed before it
// could remove them) are removed; a gone process's new file can stand for
// nothing any more, whatever its target was.
void RemoveLeftovers(const std::string& dir, const std::string& base) {
  WIN32_FIND_DATAW found{};
  HANDLE h = FindFirstFileExW(win32::Utf16Of(InFolder(dir, "*")).c_str(), FindExInfoBasic, &found, FindExSearchNameMatch,
                              nullptr, 0);
  if (h == INVALID_HANDLE_VALUE) return;
  const std::int64_t self = GetCurrentProcessId();
  bool removed = false;
  do {
    const std::string name = win32::Utf8Of(found.cFileName);
    const std::int64_t pid = PidOfNewFile(name, base);
    if (pid <= 0 || pid > 0xFFFFFFFF || pid == self || !ProcessGone(pid)) continue;
    if ((found.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DEVICE)) != 0)
      continue;
    if (DeleteFileW(win32::Utf16Of(InFolder(dir, name)).c_str())) removed = true;
  } while (FindNextFileW(h, &found));
  FindClose(h);
  if (removed) ForgetListings();
}

std::uint64_t ThisProcessId() { return GetCurrentProcessId(); }

int CreateBesideHost(const std::string& path, HostFd& fd) {
  HANDLE h = CreateFileW(win32::Utf16Of(path).c_str(), GENERIC_READ | GENERIC_WRITE, kShareAll, nullptr, CREATE_NEW,
                         FILE_ATTRIBUTE_NORMAL, nullptr);
  fd = reinterpret_cast<HostFd>(h);
  return h == INVALID_HANDLE_VALUE ? static_cast<int>(GetLastError()) : 0;
}

int MoveNewFileOver(DosFile& f) {
  HANDLE h = reinterpret_cast<HANDLE>(f.fd);
  // Looked at again just before the move: what took the target's place
  // meanwhile is refused as at the start.
  int err = kOk;
  if (LookAtTarget(f.targetHostPath, nullptr, err) == Target::kRefused && err == kOk) err = kAccessDenied;
  if (err == kOk) KeepAttributes(h, f.targetHostPath);
  if (err == kOk && !FlushFileBuffers(h)) err = DosErrorFromWin32(GetLastError(), true);
  if (!CloseHandle(h) && err == kOk) err = DosErrorFromWin32(GetLastError(), true);
  f.fd = -1;
  if (err == kOk) err = MoveOver(f.newHostPath, f.targetHostPath);
  return err;
}

// MOVEFILE_WRITE_THROUGH has made the move last.
void SyncFolderOf(const std::string& host) { (void)host; }

}  // namespace platform
