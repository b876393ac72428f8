// The arguments of a helper program, read as UTF-16 (paths under wine are
// Z:\... and may hold any character), and its lines on standard output.
#pragma once

#include <windows.h>
#include <shellapi.h>

#include <string>
#include <string_view>
#include <vector>

namespace helper {

inline std::vector<std::wstring> Arguments() {
  int count = 0;
  wchar_t** list = CommandLineToArgvW(GetCommandLineW(), &count);
  std::vector<std::wstring> args;
  for (int i = 0; list != nullptr && i < count; ++i) args.emplace_back(list[i]);
  LocalFree(list);
  return args;
}

// A whole number of milliseconds, or -1.
inline long Milliseconds(const std::wstring& text) {
  if (text.empty() || text.size() > 7) return -1;
  long value = 0;
  for (wchar_t c : text) {
    if (c < L'0' || c > L'9') return -1;
    value = value * 10 + (c - L'0');
  }
  return value;
}

// One line, at once: the step that runs the helper waits for it.
inline void Say(std::string_view line) {
  const std::string text = std::string(line) + "\n";
  DWORD written = 0;
  WriteFile(GetStdHandle(STD_OUTPUT_HANDLE), text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
}

}  // namespace helper
