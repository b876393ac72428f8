// A file as a writer holds it open, the way a BBS in an emulator keeps
// its caller file: opened in place, written in pieces, closed when the
// test says so. On Windows it is shared for reading and writing, as the
// emulators open files.
#pragma once

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <unistd.h>
#endif

#include <filesystem>
#include <string_view>

namespace testsupport {

struct HeldFile {
#ifdef _WIN32
  HANDLE handle = INVALID_HANDLE_VALUE;
#else
  int fd = -1;
#endif

  HeldFile() = default;
  explicit HeldFile(const std::filesystem::path& p, bool append = false) { Open(p, append); }
  ~HeldFile() { Close(); }
  HeldFile(const HeldFile&) = delete;
  HeldFile& operator=(const HeldFile&) = delete;

#ifdef _WIN32
  bool IsOpen() const { return handle != INVALID_HANDLE_VALUE; }
  void Open(const std::filesystem::path& p, bool append = false) {
    handle = CreateFileW(p.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                         FILE_ATTRIBUTE_NORMAL, nullptr);
    if (append && IsOpen()) SetFilePointerEx(handle, LARGE_INTEGER{}, nullptr, FILE_END);
  }
  bool Write(std::string_view bytes) {
    DWORD written = 0;
    return ::WriteFile(handle, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
           written == bytes.size();
  }
  void Close() {
    if (IsOpen()) CloseHandle(handle);
    handle = INVALID_HANDLE_VALUE;
  }
#else
  bool IsOpen() const { return fd >= 0; }
  void Open(const std::filesystem::path& p, bool append = false) {
    fd = open(p.c_str(), O_WRONLY | O_CLOEXEC | (append ? O_APPEND : 0));
  }
  bool Write(std::string_view bytes) {
    return write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
  }
  void Close() {
    if (IsOpen()) close(fd);
    fd = -1;
  }
#endif
};

}  // namespace testsupport
