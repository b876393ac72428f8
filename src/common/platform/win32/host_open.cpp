// Opening host files on Windows: CreateFileW, sharing everything with the
// mailer, the BBS and DOSBox, and nothing used but a file on a disk.
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <fcntl.h>

#include "common/platform/cp437.h"
#include "common/platform/dos_error.h"
#include "common/platform/dos_path.h"
#include "common/platform/host_open.h"
#include "common/platform/win32/wide_text.h"

namespace platform {
namespace {

constexpr int kNotRegular = -1;
constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

// Reparse points that stand for no data: a socket and the FIFOs and
// devices the Linux subsystem keeps on NTFS. Links are followed by the
// open; other reparse points (cloud and deduplicated files) hold data.
constexpr DWORD kSocketTag = 0x80000023;
constexpr DWORD kFifoTag = 0x80000024;
constexpr DWORD kCharDeviceTag = 0x80000025;
constexpr DWORD kBlockDeviceTag = 0x80000026;

// FILETIME counts 100 ns from 1601; the stamp code counts seconds from 1970.
constexpr std::int64_t kFileTimeOf1970 = 116444736000000000;
constexpr std::int64_t kFileTimePerSecond = 10000000;

DWORD DesiredAccess(int access) {
  if (access == O_WRONLY) return GENERIC_WRITE;
  if (access == O_RDWR) return GENERIC_READ | GENERIC_WRITE;
  return GENERIC_READ;
}

std::int64_t SecondsSince1970(const FILETIME& ft) {
  const auto ticks = static_cast<std::int64_t>((static_cast<std::uint64_t>(ft.dwHighDateTime) << 32) | ft.dwLowDateTime);
  const std::int64_t since = ticks - kFileTimeOf1970;
  return since >= 0 ? since / kFileTimePerSecond : -((-since + kFileTimePerSecond - 1) / kFileTimePerSecond);
}

// 0 when the handle is a file on a disk (what it holds in `st`), else
// kNotRegular: a pipe, console, device, folder or socket.
int RegularFile(HANDLE h, HostStat& st) {
  if (GetFileType(h) != FILE_TYPE_DISK) return kNotRegular;
  BY_HANDLE_FILE_INFORMATION info{};
  if (!GetFileInformationByHandle(h, &info)) return kNotRegular;
  if ((info.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE)) != 0) return kNotRegular;
  if ((info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0) {
    FILE_ATTRIBUTE_TAG_INFO tag{};
    if (!GetFileInformationByHandleEx(h, FileAttributeTagInfo, &tag, sizeof tag)) return kNotRegular;
    if (tag.ReparseTag == kSocketTag || tag.ReparseTag == kFifoTag || tag.ReparseTag == kCharDeviceTag ||
        tag.ReparseTag == kBlockDeviceTag)
      return kNotRegular;
  }
  st.size = (static_cast<std::uint64_t>(info.nFileSizeHigh) << 32) | info.nFileSizeLow;
  st.mtime = SecondsSince1970(info.ftLastWriteTime);
  st.links = info.nNumberOfLinks;
  st.readOnly = (info.dwFileAttributes & FILE_ATTRIBUTE_READONLY) != 0;
  return 0;
}

// The system's words for an error, in English where it has them, in code
// page 437 and without the closing period and line end.
std::string Win32Reason(DWORD err) {
  wchar_t* text = nullptr;
  const DWORD flags = FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS;
  DWORD n = FormatMessageW(flags, nullptr, err, MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US),
                           reinterpret_cast<wchar_t*>(&text), 0, nullptr);
  if (n == 0) n = FormatMessageW(flags, nullptr, err, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
  std::string reason;
  for (DWORD i = 0; i < n; ++i) {
    const wchar_t c = text[i];
    const bool surrogate = c >= 0xD800 && c <= 0xDFFF;
    if (c == L'\r' || c == L'\n') {
      if (!reason.empty() && reason.back() != ' ') reason += ' ';
      continue;
    }
    reason += static_cast<char>(surrogate ? '?' : Cp437FromChar(static_cast<char32_t>(c)));
  }
  if (text != nullptr) LocalFree(text);
  while (!reason.empty() && (reason.back() == ' ' || reason.back() == '.')) reason.pop_back();
  if (reason.empty()) reason = "system error " + std::to_string(err);
  return reason;
}

int DosErrorOf(DWORD err, bool writing) {
  switch (err) {
    case ERROR_SUCCESS: return kOk;
    case ERROR_FILE_NOT_FOUND: return kFileNotFound;
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_DRIVE:
    case ERROR_INVALID_NAME:
    case ERROR_BAD_PATHNAME:
    case ERROR_DIRECTORY:
    case ERROR_BAD_NETPATH:
    case ERROR_BAD_NET_NAME: return kPathNotFound;
    case ERROR_TOO_MANY_OPEN_FILES: return kTooManyOpenFiles;
    // Held by another program (a sharing violation or a lock), read-only,
    // or there already: all refusals DOS reports as access denied.
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
    case ERROR_WRITE_PROTECT:
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS:
    case ERROR_DELETE_PENDING:
    case ERROR_PRIVILEGE_NOT_HELD: return kAccessDenied;
    case ERROR_INVALID_HANDLE: return kFileNotOpen;
    default: return writing ? kDiskWriteError : kDiskReadError;
  }
}

}  // namespace

int DosErrorFromWin32(unsigned long err, bool writing) {
  const int code = DosErrorOf(err, writing);
  if (code == kOk) {
    ForgetHostReason();
    return kOk;
  }
  return KeepHostReason(code, Win32Reason(err));
}

std::string ParentFolder(const std::string& host) {
  const std::size_t slash = host.find_last_of("/\\");
  if (slash == std::string::npos) return host.size() >= 2 && host[1] == ':' ? host.substr(0, 2) : ".";
  // The root of a drive ("C:\") or of the current one ("\") keeps its
  // separator: "C:" alone is the drive's current folder.
  if (slash == 0 || (slash == 2 && host[1] == ':')) return host.substr(0, slash + 1);
  return host.substr(0, slash);
}

int OpenErrorOf(int err, const std::string& host, bool creating) {
  (void)host;  // Windows tells a missing folder (3) from a missing file (2) itself
  switch (err) {
    case ERROR_FILE_NOT_FOUND: return kFileNotFound;
    case ERROR_PATH_NOT_FOUND: return kPathNotFound;
    // A pipe, console or device, a folder, a socket: nothing that could
    // be opened as a file; a pipe whose one end is taken says so first.
    case ERROR_PIPE_BUSY:
    case kNotRegular: return kAccessDenied;
    default: return DosErrorFromWin32(static_cast<DWORD>(err), creating);
  }
}

namespace {

// Opens `host` with `disposition`, only as a file on a disk; the Win32
// error code, or kNotRegular (the handle closed again).
int OpenHost(const std::string& host, int access, DWORD disposition, HostFile& out) {
  const std::wstring wide = win32::Utf16Of(host);
  HANDLE h = CreateFileW(wide.c_str(), DesiredAccess(access), kShareAll, nullptr, disposition, FILE_ATTRIBUTE_NORMAL,
                         nullptr);
  if (h == INVALID_HANDLE_VALUE) return static_cast<int>(GetLastError());
  const bool created = disposition != OPEN_EXISTING && GetLastError() != ERROR_ALREADY_EXISTS;
  HostStat st;
  if (RegularFile(h, st) != 0) {
    CloseHandle(h);
    return kNotRegular;
  }
  // A read-only file is not opened for writing, as Windows and DOS refuse
  // it, also where the system would let an administrator write it.
  if (st.readOnly && access != O_RDONLY) {
    CloseHandle(h);
    return ERROR_ACCESS_DENIED;
  }
  if (created) ForgetListings();
  out.fd = reinterpret_cast<HostFd>(h);
  out.host = host;
  out.st = st;
  return 0;
}

}  // namespace

int OpenRegularHost(const std::string& host, int access, HostFile& out) {
  return OpenHost(host, access, OPEN_EXISTING, out);
}

int OpenOrCreateRegularHost(const std::string& host, HostFile& out) { return OpenHost(host, O_RDWR, OPEN_ALWAYS, out); }

bool StatHandle(HostFd fd, HostStat& st) {
  HANDLE h = reinterpret_cast<HANDLE>(fd);
  LARGE_INTEGER size{};
  FILETIME written{};
  if (!GetFileSizeEx(h, &size) || !GetFileTime(h, nullptr, nullptr, &written)) return false;
  st.size = static_cast<std::uint64_t>(size.QuadPart);
  st.mtime = SecondsSince1970(written);
  return true;
}

bool IsExistsError(int err) { return err == ERROR_FILE_EXISTS || err == ERROR_ALREADY_EXISTS; }

int OpenDevice(std::string_view device, int access, HostFile& out) {
  // NUL reads as an empty file and takes every write; the other devices
  // are nothing a program of the suite may read or write.
  if (device != "NUL") return kAccessDenied;
  HANDLE h = CreateFileW(L"NUL", DesiredAccess(access), kShareAll, nullptr, OPEN_EXISTING, 0, nullptr);
  if (h == INVALID_HANDLE_VALUE) return DosErrorFromWin32(GetLastError());
  out.fd = reinterpret_cast<HostFd>(h);
  out.host = kNulDevice;
  out.st = {};
  return kOk;
}

namespace {

// Whether an entry is there: a link by its target, so a dangling one is not.
bool Exists(const std::string& host) {
  const std::wstring wide = win32::Utf16Of(host);
  const DWORD attributes = GetFileAttributesW(wide.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) return false;
  if ((attributes & FILE_ATTRIBUTE_REPARSE_POINT) == 0) return true;
  HANDLE h = CreateFileW(wide.c_str(), 0, kShareAll, nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (h == INVALID_HANDLE_VALUE) return false;
  CloseHandle(h);
  return true;
}

}  // namespace

bool IsMissingError(int err) { return err == ERROR_FILE_NOT_FOUND || err == ERROR_PATH_NOT_FOUND; }

// CREATE_NEW makes nothing where any entry is, a link included.
int CreateExclusiveHost(const std::string& host, HostFile& out) { return OpenHost(host, O_RDWR, CREATE_NEW, out); }

// A link that points nowhere is no entry, and the name is searched on.
EntryLook LookAtEntry(const std::string& host) { return Exists(host) ? EntryLook::kThere : EntryLook::kAbsent; }

}  // namespace platform
