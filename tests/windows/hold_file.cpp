// hold_file PATH MILLISECONDS
//
// Opens the file PATH for reading as a C runtime's fopen does, sharing
// reading and writing but not deletion, prints "holding", keeps it open
// for the milliseconds given, then closes it and prints "released". While
// it is held, another program's rename over the file is refused, as it is
// beside a DOS emulator or the mailer holding the file on Windows.
// Exit code 0; 1 when the file cannot be opened; 2 for a wrong command line.
#include "command_line.h"

int main() {
  const std::vector<std::wstring> args = helper::Arguments();
  const long hold = args.size() == 3 ? helper::Milliseconds(args[2]) : -1;
  if (hold < 0) {
    helper::Say("usage: hold_file PATH MILLISECONDS");
    return 2;
  }
  HANDLE file = CreateFileW(args[1].c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    helper::Say("cannot open the file: error " + std::to_string(GetLastError()));
    return 1;
  }
  helper::Say("holding");
  Sleep(static_cast<DWORD>(hold));
  CloseHandle(file);
  helper::Say("released");
  return 0;
}
