// The process around a program on Windows: its command line as the
// system keeps it (UTF-16), its real path, its standard handles, the
// console's stop events and its environment.
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#include <shellapi.h>

#include <fcntl.h>
#include <io.h>

#include <cstdio>
#include <string>

#include "common/platform/console.h"
#include "common/platform/cp437.h"
#include "common/platform/program.h"
#include "common/platform/stop_signals.h"
#include "common/platform/win32/wide_text.h"

namespace platform {
namespace {

using win32::Utf16Of;
using win32::Utf8Of;

bool HandleMissing(HANDLE h) {
  if (h == nullptr || h == INVALID_HANDLE_VALUE) return true;
  SetLastError(NO_ERROR);
  return GetFileType(h) == FILE_TYPE_UNKNOWN && GetLastError() != NO_ERROR;
}

}  // namespace

std::string RealProgramPath(const std::string& argv0, const char*) {
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    const DWORD n = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (n == 0) return argv0;
    if (n < path.size()) {
      path.resize(n);
      return Utf8Of(path);
    }
    path.resize(path.size() * 2);  // cut short: a longer path
  }
}

void KeepStandardFilesOpen() {
  static bool done = false;
  if (done) return;
  done = true;
  constexpr DWORD kWhich[] = {STD_INPUT_HANDLE, STD_OUTPUT_HANDLE, STD_ERROR_HANDLE};
  for (int fd = 0; fd <= 2; ++fd) {
    if (!HandleMissing(GetStdHandle(kWhich[fd]))) continue;
    // A standard handle that is missing (closed by the parent, or a
    // detached process) gets NUL, for the C library's streams as well,
    // so that the error lines have somewhere to go. What was meant for
    // a missing standard output is a write error all the same.
    HANDLE null = CreateFileW(L"NUL", fd == 0 ? GENERIC_READ : GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                              nullptr, OPEN_EXISTING, 0, nullptr);
    if (null != INVALID_HANDLE_VALUE) {
      const int crt = _open_osfhandle(reinterpret_cast<std::intptr_t>(null), fd == 0 ? _O_RDONLY : _O_WRONLY);
      if (crt >= 0 && crt != fd) {
        _dup2(crt, fd);
        _close(crt);
      }
      SetStdHandle(kWhich[fd], reinterpret_cast<HANDLE>(_get_osfhandle(fd)));
    }
    if (fd == 1) console::MarkOutputClosed();
  }
  // The C library's streams write LF as LF, as on Linux, not as CR LF.
  for (int fd = 0; fd <= 2; ++fd) _setmode(fd, _O_BINARY);
}

int RunMain(int, char**, const ProgramBody& body) {
  // The arguments as the system keeps them, not as the C library turned
  // them into the ANSI code page, which loses what that page cannot hold.
  // A character with no code page 437 form arrives as "?", as a byte that
  // is not UTF-8 does on Linux; so does a lone surrogate (U+FFFD).
  std::vector<std::string> args;
  int count = 0;
  if (LPWSTR* wide = CommandLineToArgvW(GetCommandLineW(), &count); wide != nullptr) {
    for (int i = 0; i < count; ++i) args.push_back(Utf8Of(wide[i]));
    LocalFree(wide);
  }
  KeepStandardFilesOpen();
  // The error lines go out as the Linux build writes them, ending in LF
  // alone: the C library's text mode would put a CR before it.
  _setmode(_fileno(stderr), _O_BINARY);
  // A file-size limit has no counterpart on Windows: nothing to set up.
  InstallStopHandlers();
  int code = RunProgram(args, body, true);
  RemoveUncommittedFiles();
  return code;
}

std::string GetEnv(std::string_view name) {
  const std::wstring wideName = Utf16Of(name);
  std::wstring value(256, L'\0');
  for (;;) {
    SetLastError(NO_ERROR);
    const DWORD n = GetEnvironmentVariableW(wideName.c_str(), value.data(), static_cast<DWORD>(value.size()));
    if (n == 0) return {};  // not set, or set empty
    if (n < value.size()) {
      value.resize(n);
      return Utf8ToCp437(Utf8Of(value));
    }
    value.resize(n);  // the size it needs, its end included
  }
}

}  // namespace platform
