// The Win32 calls the DOS path rules (dos_names.cpp) stand on.
#include "common/platform/dos_path.h"

#include "common/platform/host_names.h"
#include "common/platform/win32/listing.h"

namespace platform {
namespace {

// Exactly two characters, an ASCII letter and a colon: "D:" passes, while "D:\" is three long and
// does not, so the caller never doubles its backslash.
bool IsDriveRoot(std::string_view text) {
  return text.size() == 2 && text[1] == ':' &&
         ((text[0] >= 'A' && text[0] <= 'Z') || (text[0] >= 'a' && text[0] <= 'z'));
}

}  // namespace

// An unset variable and one set to nothing both come back as empty text. Whether the folder exists
// is not checked here.
std::string HostFolderVariable(const std::string& name) {
  const std::wstring wideName = win32::Utf16Of(name);
  std::wstring value(256, L'\0');
  DWORD n = GetEnvironmentVariableW(wideName.c_str(), value.data(), static_cast<DWORD>(value.size()));
  // A value that fits returns its length without the closing null; one too long returns the size
  // needed with it. So 300 characters give 301, and the second call then returns 300.
  if (n >= value.size()) {
    value.resize(n);
    n = GetEnvironmentVariableW(wideName.c_str(), value.data(), static_cast<DWORD>(value.size()));
  }
  // Still too long on the second call means the variable grew in between; it then counts as unset.
  if (n == 0 || n >= value.size()) return {};
  value.resize(n);
  std::string text = win32::Utf8Of(value);
  // Windows takes both separators; the paths made from it use one.
  for (char& c : text)
    if (c == '/') c = '\\';
  if (IsDriveRoot(text)) text += '\\';  // "D:" alone is D:'s current folder, not its root
  return text;
}

// Files and folders both count. A failure for whatever reason reads as absent; StateOfHostFolder
// tells the reasons apart.
bool HostEntryExists(const std::string& path) {
  return GetFileAttributesW(win32::Utf16Of(path).c_str()) != INVALID_FILE_ATTRIBUTES;
}

bool HostFileExists(const std::string& path) {
  const DWORD attributes = GetFileAttributesW(win32::Utf16Of(path).c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

HostFolderState StateOfHostFolder(const std::string& path) {
  const DWORD attributes = GetFileAttributesW(win32::Utf16Of(path).c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES)
    return (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0 ? HostFolderState::kFolder : HostFolderState::kNotFolder;
  // Only errors that show the folder or its drive or share is not there count as missing. Others,
  // such as access denied, prove nothing either way and give kUnknown.
  switch (GetLastError()) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_DRIVE:
    case ERROR_BAD_NETPATH:
    case ERROR_BAD_NET_NAME:
      return HostFolderState::kMissing;
    default:
      return HostFolderState::kUnknown;
  }
}

// Names are appended in the order the system gives them, unsorted; what the caller's vector
// already holds stays.
bool ListHostFolder(const std::string& dir, std::vector<std::string>& names) {
  WIN32_FIND_DATAW data;
  HANDLE find = FindFirstFileExW(EveryEntryOf(dir).c_str(), FindExInfoBasic, &data, FindExSearchNameMatch, nullptr,
                                 FIND_FIRST_EX_LARGE_FETCH);
  if (find == INVALID_HANDLE_VALUE) return GetLastError() == ERROR_FILE_NOT_FOUND;  // a drive's empty root
  do {
    const std::wstring_view entry(data.cFileName);
    if (entry != L"." && entry != L"..") names.push_back(win32::Utf8Of(entry));
  } while (FindNextFileW(find, &data));
  FindClose(find);
  return true;
}

// The path need not exist, as the system only works on the text. An empty path stands for the
// current folder.
std::string AbsoluteHostPath(std::string_view path) {
  const std::wstring wide = win32::Utf16Of(path.empty() ? std::string_view(".") : path);
  std::wstring full(MAX_PATH, L'\0');
  DWORD n = GetFullPathNameW(wide.c_str(), static_cast<DWORD>(full.size()), full.data(), nullptr);
  if (n >= full.size()) {
    full.resize(n);
    n = GetFullPathNameW(wide.c_str(), static_cast<DWORD>(full.size()), full.data(), nullptr);
  }
  // On failure the caller gets its own text back, perhaps still relative.
  if (n == 0 || n >= full.size()) return std::string(path);
  full.resize(n);
  return win32::Utf8Of(full);
}

std::string WithDiskSpelling(std::string path) {
  // The last name as the folder lists it; a root, a folder text and a
  // name the search would read as a wildcard are left as they are.
  const std::size_t cut = path.find_last_of("\\/:");
  const std::string_view name = std::string_view(path).substr(cut == std::string::npos ? 0 : cut + 1);
  if (name.empty() || name == "." || name == ".." || name.find_first_of("*?") != std::string_view::npos) return path;
  WIN32_FIND_DATAW data;
  HANDLE find =
      FindFirstFileExW(win32::Utf16Of(path).c_str(), FindExInfoBasic, &data, FindExSearchNameMatch, nullptr, 0);
  if (find == INVALID_HANDLE_VALUE) return path;
  FindClose(find);
  // Only the last name is replaced: "c:\bbs\LASTCALL.BBS" listed as "LastCall.BBS" gives
  // "c:\bbs\LastCall.BBS".
  path.resize(path.size() - name.size());
  path += win32::Utf8Of(data.cFileName);
  return path;
}

}  // namespace platform
