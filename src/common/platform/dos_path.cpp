// The POSIX calls the DOS path rules (dos_names.cpp) stand on.
#include "common/platform/dos_path.h"

#include <dirent.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "common/platform/host_names.h"

namespace platform {

std::string HostFolderVariable(const std::string& name) {
  const char* value = std::getenv(name.c_str());
  // An unset variable and one set to nothing both give the empty text, so SplitDosPath takes
  // either as no mapping.
  return value == nullptr ? std::string() : std::string(value, std::strlen(value));
}

bool HostEntryExists(const std::string& path) {
  struct stat st {};
  // lstat does not follow a link, so one whose target is gone still counts as an entry.
  return lstat(path.c_str(), &st) == 0;
}

bool HostFileExists(const std::string& path) {
  struct stat st {};
  return stat(path.c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}

HostFolderState StateOfHostFolder(const std::string& path) {
  struct stat st {};
  if (stat(path.c_str(), &st) == 0) return S_ISDIR(st.st_mode) ? HostFolderState::kFolder : HostFolderState::kNotFolder;
  // ENOTDIR means a file stands where the path needs a folder; other errors, such as EACCES, give
  // kUnknown, on which CheckDriveFolder stays silent.
  return errno == ENOENT || errno == ENOTDIR ? HostFolderState::kMissing : HostFolderState::kUnknown;
}

bool ListHostFolder(const std::string& dir, std::vector<std::string>& names) {
  DIR* d = opendir(dir.c_str());
  if (d == nullptr) return false;
  while (struct dirent* e = readdir(d)) {
    std::string_view entry(e->d_name);
    if (entry != "." && entry != "..") names.emplace_back(entry);
  }
  closedir(d);
  return true;
}

std::string AbsoluteHostPath(std::string_view path) {
  namespace fs = std::filesystem;
  std::error_code ec;
  // ".." is resolved by text alone: "/a/b/../c" gives "/a/c" even when b is a link.
  return fs::absolute(fs::path(std::string(path)), ec).lexically_normal().string();
}

// A name found as spelt is spelt as on disk: names differ by case here.
std::string WithDiskSpelling(std::string path) { return path; }

}  // namespace platform
