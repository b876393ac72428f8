// The console's host part on Windows. A console is written in UTF-16 with
// WriteConsoleW, so each code page 437 glyph shows as itself whatever the
// console's code page; its colours come from the ANSI sequences, which the
// console reads itself in its virtual-terminal mode and which are turned
// into text attributes where it has no such mode. A file or a pipe gets
// the bytes as they are, the same as on Linux. Standard error's lines go
// the same way.
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <string>

#include "common/platform/console_host.h"
#include "common/platform/win32/wide_text.h"

namespace platform::console::host {
namespace {

using win32::Utf16Of;


// ANSI colour numbers to PC colour numbers, which are also the console's
// attribute bits (blue 1, green 2, red 4).
constexpr WORD kPcOf[8] = {0, 4, 2, 6, 1, 5, 3, 7};

struct ConsoleOut {
  HANDLE handle = nullptr;  // the console the state below belongs to
  bool virtualTerminal = false;
  WORD original = 0x07;  // its attributes before the first write
};
ConsoleOut g_console;

bool IsConsole(HANDLE h) {
  DWORD mode = 0;
  return h != nullptr && h != INVALID_HANDLE_VALUE && GetConsoleMode(h, &mode) != 0;
}

int ErrnoOfWrite(DWORD error) {
  switch (error) {
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL: return ENOSPC;
    case ERROR_BROKEN_PIPE:
    case ERROR_NO_DATA: return EPIPE;
    case ERROR_INVALID_HANDLE:
    case ERROR_ACCESS_DENIED: return EBADF;
    default: return EIO;
  }
}

int WriteFileAll(HANDLE h, std::string_view bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size() - done, 1u << 20));
    DWORD written = 0;
    if (!WriteFile(h, bytes.data() + done, chunk, &written, nullptr)) return ErrnoOfWrite(GetLastError());
    if (written == 0) return EIO;
    done += written;
  }
  return 0;
}

int WriteConsoleAll(HANDLE h, std::wstring_view text) {
  std::size_t done = 0;
  while (done < text.size()) {
    // Older consoles take no more than some 64 KB in one call.
    const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(text.size() - done, 8192));
    DWORD written = 0;
    if (!WriteConsoleW(h, text.data() + done, chunk, &written, nullptr)) return ErrnoOfWrite(GetLastError());
    if (written == 0) return EIO;
    done += written;
  }
  return 0;
}

// One of the sequences the console writes ("\x1b[...X"), done with the
// console's own calls.
void Act(HANDLE h, std::wstring_view params, wchar_t final) {
  CONSOLE_SCREEN_BUFFER_INFO info{};
  if (!GetConsoleScreenBufferInfo(h, &info)) return;
  if (final == L'm') {
    int n = 0;
    for (wchar_t c : params)
      if (c >= L'0' && c <= L'9') n = n * 10 + (c - L'0');
    WORD attributes = info.wAttributes;
    if (n == 0) attributes = g_console.original;
    else if (n >= 30 && n <= 37) attributes = static_cast<WORD>((attributes & 0xFFF0) | kPcOf[n - 30]);
    else if (n >= 90 && n <= 97) attributes = static_cast<WORD>((attributes & 0xFFF0) | kPcOf[n - 90] | 0x08);
    SetConsoleTextAttribute(h, attributes);
  } else if (final == L'J' || final == L'H') {
    const COORD home{0, 0};
    if (final == L'J') {
      const DWORD cells = static_cast<DWORD>(info.dwSize.X) * static_cast<DWORD>(info.dwSize.Y);
      DWORD done = 0;
      FillConsoleOutputCharacterW(h, L' ', cells, home, &done);
      FillConsoleOutputAttribute(h, info.wAttributes, cells, home, &done);
    }
    SetConsoleCursorPosition(h, home);
  } else if ((final == L'h' || final == L'l') && params == L"?25") {
    CONSOLE_CURSOR_INFO cursor{};
    if (GetConsoleCursorInfo(h, &cursor)) {
      cursor.bVisible = final == L'h';
      SetConsoleCursorInfo(h, &cursor);
    }
  }
}

// Text with the ANSI sequences acted on by hand: only the console writes
// an escape byte (one from a file shows as its glyph, U+2190).
int WriteWithAttributes(HANDLE h, std::wstring_view text) {
  while (!text.empty()) {
    const std::size_t escape = text.find(L'\x1b');
    if (int error = WriteConsoleAll(h, text.substr(0, escape)); error != 0) return error;
    if (escape == std::wstring_view::npos) break;
    text.remove_prefix(escape + 1);
    if (text.empty() || text[0] != L'[') continue;
    std::size_t end = 1;
    while (end < text.size() && !(text[end] >= L'@' && text[end] <= L'~')) ++end;
    if (end == text.size()) break;
    Act(h, text.substr(1, end - 1), text[end]);
    text.remove_prefix(end + 1);
  }
  return 0;
}

// Whether a console in its virtual-terminal mode acts on the sequences.
// One may take the mode and show them as text all the same (wine's): a
// sequence that changes nothing is tried, and where it moved the cursor
// its cells are blanked again and the attributes do the colours.
bool ActsOnSequences(HANDLE h) {
  CONSOLE_SCREEN_BUFFER_INFO before{}, after{};
  if (!GetConsoleScreenBufferInfo(h, &before)) return true;  // no screen to look at: as the mode says
  constexpr std::wstring_view kNothing = L"\x1b[0m";
  DWORD n = 0;
  WriteConsoleW(h, kNothing.data(), static_cast<DWORD>(kNothing.size()), &n, nullptr);
  if (!GetConsoleScreenBufferInfo(h, &after)) return true;
  if (after.dwCursorPosition.X == before.dwCursorPosition.X && after.dwCursorPosition.Y == before.dwCursorPosition.Y)
    return true;
  FillConsoleOutputCharacterW(h, L' ', static_cast<DWORD>(kNothing.size()), before.dwCursorPosition, &n);
  SetConsoleCursorPosition(h, before.dwCursorPosition);
  return false;
}

int WriteToConsole(HANDLE h, std::string_view bytes) {
  if (g_console.handle != h) {
    g_console.handle = h;
    DWORD mode = 0;
    GetConsoleMode(h, &mode);
    g_console.virtualTerminal =
        ((mode & ENABLE_VIRTUAL_TERMINAL_PROCESSING) != 0 ||
         SetConsoleMode(h, mode | ENABLE_PROCESSED_OUTPUT | ENABLE_VIRTUAL_TERMINAL_PROCESSING) != 0) &&
        ActsOnSequences(h);
    CONSOLE_SCREEN_BUFFER_INFO info{};
    if (GetConsoleScreenBufferInfo(h, &info)) g_console.original = info.wAttributes;
  }
  const std::wstring text = Utf16Of(bytes);
  return g_console.virtualTerminal ? WriteConsoleAll(h, text) : WriteWithAttributes(h, text);
}

}  // namespace

bool OutputIsTerminal() { return IsConsole(GetStdHandle(STD_OUTPUT_HANDLE)); }

bool InputIsTerminal() { return IsConsole(GetStdHandle(STD_INPUT_HANDLE)); }

int WriteOut(std::string_view bytes) {
  HANDLE h = GetStdHandle(STD_OUTPUT_HANDLE);
  if (h == nullptr || h == INVALID_HANDLE_VALUE) return EBADF;
  return IsConsole(h) ? WriteToConsole(h, bytes) : WriteFileAll(h, bytes);
}

void WriteErrorLine(std::string_view line) {
  HANDLE h = GetStdHandle(STD_ERROR_HANDLE);
  if (IsConsole(h)) {
    WriteConsoleAll(h, Utf16Of(line));
    return;
  }
  std::fwrite(line.data(), 1, line.size(), stderr);  // in binary mode: LF stays LF
  std::fflush(stderr);
}

}  // namespace platform::console::host
