// write_in_parts TARGET SOURCE PAUSE_MS [HOLD_MS]
//
// Rewrites TARGET with the bytes of SOURCE the way a BBS in an emulator
// writes its caller file: opens it for writing, sharing reading and writing
// as a C runtime does, and cuts it to nothing; writes the first half of the
// bytes and prints "first part"; pauses PAUSE_MS; writes the rest and
// prints "second part"; keeps the file open HOLD_MS more (0 when not
// given); closes it and prints "closed".
// Exit code 0; 1 when a file cannot be read or written; 2 for a wrong
// command line.
#include "command_line.h"

namespace {

bool ReadWhole(const std::wstring& path, std::string& bytes) {
  HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  char buffer[4096];
  DWORD got = 0;
  bool ok = true;
  while ((ok = ReadFile(file, buffer, sizeof buffer, &got, nullptr) != 0) && got > 0) bytes.append(buffer, got);
  CloseHandle(file);
  return ok;
}

bool WriteAll(HANDLE file, std::string_view bytes) {
  DWORD written = 0;
  return bytes.empty() ||
         (WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) != 0 &&
          written == bytes.size());
}

}  // namespace

int main() {
  const std::vector<std::wstring> args = helper::Arguments();
  const long pause = args.size() == 4 || args.size() == 5 ? helper::Milliseconds(args[3]) : -1;
  const long hold = args.size() == 5 ? helper::Milliseconds(args[4]) : 0;
  if (pause < 0 || hold < 0) {
    helper::Say("usage: write_in_parts TARGET SOURCE PAUSE_MS [HOLD_MS]");
    return 2;
  }
  std::string bytes;
  if (!ReadWhole(args[2], bytes)) {
    helper::Say("cannot read the source: error " + std::to_string(GetLastError()));
    return 1;
  }
  HANDLE file = CreateFileW(args[1].c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, CREATE_ALWAYS,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    helper::Say("cannot open the target: error " + std::to_string(GetLastError()));
    return 1;
  }
  const std::string_view all = bytes;
  const std::size_t half = all.size() / 2;
  bool ok = WriteAll(file, all.substr(0, half));
  if (ok) {
    helper::Say("first part");
    Sleep(static_cast<DWORD>(pause));
    ok = WriteAll(file, all.substr(half));
  }
  if (ok) {
    helper::Say("second part");
    Sleep(static_cast<DWORD>(hold));
  }
  if (!ok) helper::Say("cannot write the target: error " + std::to_string(GetLastError()));
  CloseHandle(file);
  if (!ok) return 1;
  helper::Say("closed");
  return 0;
}
