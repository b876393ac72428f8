#include "common/platform/console.h"

#include <gtest/gtest.h>

#ifdef _WIN32
#include <windows.h>
#else
#include <unistd.h>

#include <csignal>
#endif

#include "common/platform/program.h"

namespace {

namespace console = platform::console;

struct Captured {
  std::string out;
  Captured(bool ansi) {
    console::ForceAnsi(ansi);
    console::CaptureTo(&out);
  }
  ~Captured() {
    console::CaptureTo(nullptr);
    console::ForceAnsi(std::nullopt);
  }
};

TEST(Console, RedirectedOutputHoldsTheTextsAlone) {
  Captured c(false);
  console::Clear();
  console::SetColour(3);
  console::WriteLine("Callmark \xF9 v .90");
  console::CursorNormal();
  EXPECT_EQ(c.out, "Callmark ∙ v .90\n");
}

TEST(Console, OnATerminalColoursClearAndCursorAreAnsi) {
  Captured c(true);
  console::Clear();
  console::SetColour(3);   // cyan
  console::Write("a");
  console::SetColour(12);  // light red
  console::Write("b");
  console::SetColour(1);   // blue
  console::CursorNormal();
  console::Finish();
  EXPECT_EQ(c.out, "\x1b[H\x1b[2J\x1b[36ma\x1b[91mb\x1b[34m\x1b[?25h\x1b[0m");
}

TEST(Console, BytesFromFilesCannotDriveTheTerminal) {
  Captured c(true);
  console::Write("\x1b[2J\x07");
  EXPECT_EQ(c.out, "←[2J•");
}

TEST(Console, ReceivedBytesActOnlyForCrLfBackspaceAndBell) {
  Captured c(false);
  const std::uint8_t bytes[] = {'O', 'K', '\r', '\n', 0x08, 0x07, 0x1B, 0x00, 0x1A};
  for (std::uint8_t b : bytes) console::WriteReceived(b);
  EXPECT_EQ(c.out, "OK\r\n\b\a← →");
}

TEST(Console, AnsiOnlyOnATerminalWithoutNoColorOrDumbTerm) {
  EXPECT_TRUE(console::AnsiWanted(true, "xterm", nullptr));
  EXPECT_TRUE(console::AnsiWanted(true, nullptr, nullptr));
  EXPECT_FALSE(console::AnsiWanted(false, "xterm", nullptr));
  EXPECT_FALSE(console::AnsiWanted(true, "dumb", nullptr));
  EXPECT_FALSE(console::AnsiWanted(true, "xterm", ""));
  EXPECT_FALSE(console::AnsiWanted(true, "xterm", "1"));
}

// Standard output sent into a pipe for one test; what came through is
// read once the console has let it go.
struct OutputPipe {
#ifdef _WIN32
  HANDLE reader = nullptr;
  HANDLE writer = nullptr;
  HANDLE before = GetStdHandle(STD_OUTPUT_HANDLE);
  OutputPipe() {
    CreatePipe(&reader, &writer, nullptr, 1 << 16);
    SetStdHandle(STD_OUTPUT_HANDLE, writer);
  }
  ~OutputPipe() {
    SetStdHandle(STD_OUTPUT_HANDLE, before);
    if (writer != nullptr) CloseHandle(writer);
    if (reader != nullptr) CloseHandle(reader);
  }
  void CloseReader() {
    CloseHandle(reader);
    reader = nullptr;
  }
  std::string Take() {
    CloseHandle(writer);
    writer = nullptr;
    std::string out;
    char buffer[4096];
    DWORD n = 0;
    while (ReadFile(reader, buffer, sizeof buffer, &n, nullptr) && n > 0) out.append(buffer, n);
    return out;
  }
#else
  int fds[2] = {-1, -1};
  int before = dup(STDOUT_FILENO);
  void (*pipeBefore)(int) = std::signal(SIGPIPE, SIG_IGN);  // a reader gone is a write error, not the end
  OutputPipe() {
    if (pipe(fds) == 0) dup2(fds[1], STDOUT_FILENO);
  }
  ~OutputPipe() {
    dup2(before, STDOUT_FILENO);
    close(before);
    for (int fd : fds)
      if (fd >= 0) close(fd);
    std::signal(SIGPIPE, pipeBefore);
  }
  void CloseReader() {
    close(fds[0]);
    fds[0] = -1;
  }
  std::string Take() {
    dup2(before, STDOUT_FILENO);
    close(fds[1]);
    fds[1] = -1;
    std::string out;
    char buffer[4096];
    for (ssize_t n; (n = read(fds[0], buffer, sizeof buffer)) > 0;) out.append(buffer, static_cast<std::size_t>(n));
    return out;
  }
#endif
};

// To a file or a pipe the text goes as UTF-8 with LF line ends, the same
// bytes on every host, whatever the console's code page.
TEST(Console, ThroughAPipeTheBytesAreTheSameOnEveryHost) {
  OutputPipe pipe;
  console::ForceAnsi(false);
  console::WriteLine("Callmark \xF9 Troms\x94 \xB0\xDB \x1B");
  for (std::uint8_t b : {'O', 'K', '\r', '\n'}) console::WriteReceived(b);
  console::Flush();
  console::ForceAnsi(std::nullopt);
  EXPECT_EQ(pipe.Take(), "Callmark \xE2\x88\x99 Troms\xC3\xB6 \xE2\x96\x91\xE2\x96\x88 \xE2\x86\x90\nOK\r\n");
}

int WritesALine(const platform::Arguments&) {
  console::WriteLine("Waiting for calls");
  return 0;
}

// A reader gone is the write error of the run's end, with the system's
// reason for it.
TEST(Console, AReaderGoneIsAWriteErrorAtTheEnd) {
  OutputPipe pipe;
  pipe.CloseReader();
  console::ForceAnsi(false);
  std::string errors;
  platform::CaptureErrors(&errors);
  platform::SetCommandName("callmark");
  EXPECT_EQ(platform::RunProgram({"callmark"}, WritesALine, false), 1);
  platform::CaptureErrors(nullptr);
  console::ForceAnsi(std::nullopt);
  EXPECT_EQ(errors, "callmark: write error: Broken pipe\n");
}

#ifdef _WIN32
// On a console each code page 437 byte shows as its glyph, whatever the
// console's code page, in the colour set. The test needs a console screen:
// standard output on a console (wine run from a terminal gives one), else
// a console of its own, which wine run without a terminal has no screen for.
TEST(Console, OnAConsoleTheGlyphsShowInTheirColour) {
  HANDLE out = GetStdHandle(STD_OUTPUT_HANDLE);
  CONSOLE_SCREEN_BUFFER_INFO info{};
  HANDLE before = out;
  HANDLE own = INVALID_HANDLE_VALUE;
  if (!GetConsoleScreenBufferInfo(out, &info)) {
    FreeConsole();
    AllocConsole();
    own = CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                      OPEN_EXISTING, 0, nullptr);
    out = own;
    SetStdHandle(STD_OUTPUT_HANDLE, own);
  }
  struct Restore {
    HANDLE before, own;
    ~Restore() {
      SetStdHandle(STD_OUTPUT_HANDLE, before);
      // The console stays: wine, freeing it, loses the test's own output.
      if (own != INVALID_HANDLE_VALUE) CloseHandle(own);
    }
  } restore{before, own};
  if (!GetConsoleScreenBufferInfo(out, &info))
    GTEST_SKIP() << "needs a console screen, which wine started without a terminal does not give";
  const COORD at = info.dwCursorPosition;
  EXPECT_TRUE(console::OutputIsTerminal());
  console::ForceAnsi(true);
  console::SetColour(12);  // light red
  console::Write("Troms\x94 \xB0\xF9\x1B");
  console::Flush();
  wchar_t cells[10] = {};
  DWORD n = 0;
  ASSERT_TRUE(ReadConsoleOutputCharacterW(out, cells, 10, at, &n));
  WORD colours[10] = {};
  DWORD m = 0;
  ASSERT_TRUE(ReadConsoleOutputAttribute(out, colours, 10, at, &m));
  console::Finish();
  console::ForceAnsi(std::nullopt);
  EXPECT_EQ(std::wstring(cells, n), L"Troms\u00F6 \u2591\u2219\u2190");
  EXPECT_EQ(colours[0] & 0x0F, 12);
  EXPECT_EQ(colours[9] & 0x0F, 12);
}
#endif

}  // namespace
