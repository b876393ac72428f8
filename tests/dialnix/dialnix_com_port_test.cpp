// Dialnix on a COM port under wine: the Linux build's simulated modem on a
// pseudo-terminal, which wine lets a Windows program open by its path as a
// serial line (HANDLE, DCB and all). Where there is no such simulator, or
// no wine beneath, the tests skip.
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "bytes/byte_writer.h"
#include "dialnix/dialnix_fixture.h"
#include "support/temp_dir.h"

namespace dialnix {
namespace {

using testing::RunDialnix;

const std::string kAti3Answer = "ATI3\r\r\nSidecar Modem Simulator v .90\r\n\r\nOK\r\n";

// The host path of a Windows path, as wine maps it; empty when this is no wine.
std::string UnixPathOf(const std::filesystem::path& path) {
  using ToUnix = char*(__cdecl*)(const wchar_t*);
  auto toUnix = reinterpret_cast<ToUnix>(
      reinterpret_cast<void*>(::GetProcAddress(::GetModuleHandleW(L"kernel32.dll"), "wine_get_unix_file_name")));
  if (toUnix == nullptr) return {};
  char* unix = toUnix(path.wstring().c_str());
  if (unix == nullptr) return {};
  std::string result = unix;
  ::HeapFree(::GetProcessHeap(), 0, unix);
  return result;
}

// The simulator on a pseudo-terminal for the length of a test. A shell of
// the host runs it and ends it when the test leaves a stop file (or after
// a minute, should the test itself have gone).
struct PtyModemUnderWine {
  testsupport::TempDir dir;
  std::string line;  // the terminal as Windows names it: Z:\dev\pts\N
  std::string skip;  // why there is none

  PtyModemUnderWine() {
    const std::filesystem::path simulator = SIDECAR_LINUX_MODEMSIM;
    std::string unixDir = UnixPathOf(dir.path);
    if (unixDir.empty()) {
      skip = "needs wine, which maps a pseudo-terminal to a serial line";
      return;
    }
    if (simulator.empty() || !std::filesystem::exists(Windows(simulator.string()))) {
      skip = "needs the Linux build's modem simulator (" + simulator.string() + "), which is not built";
      return;
    }
    testsupport::WriteFile(dir / "modem.sh",
                           "\"$1\" --pty > \"$2/line\" & pid=$!\n"
                           "i=0\n"
                           "while [ ! -e \"$2/stop\" ] && [ $i -lt 600 ]; do sleep 0.1; i=$((i + 1)); done\n"
                           "kill $pid; wait $pid\n"
                           ": > \"$2/done\"\n");
    std::wstring command = L"Z:\\bin\\sh " + Quoted(unixDir + "/modem.sh") + L" " + Quoted(simulator.string()) + L" " +
                           Quoted(unixDir);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (::CreateProcessW(L"Z:\\bin\\sh", command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                         &process) == 0) {
      skip = "needs the host's shell (Z:\\bin\\sh), which does not start";
      return;
    }
    ::CloseHandle(process.hThread);
    ::CloseHandle(process.hProcess);
    for (int i = 0; i < 500 && line.empty(); ++i) {
      std::string text = testsupport::ReadFile(dir / "line");
      if (text.find('\n') != std::string::npos) line = Windows(text.substr(0, text.find('\n')));
      if (line.empty()) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    if (line.empty()) skip = "the simulator did not start";
  }
  ~PtyModemUnderWine() {
    testsupport::WriteFile(dir / "stop", "");
    for (int i = 0; i < 300 && !std::filesystem::exists(dir / "done"); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  PtyModemUnderWine(const PtyModemUnderWine&) = delete;
  PtyModemUnderWine& operator=(const PtyModemUnderWine&) = delete;

  // A host path as wine shows it: drive Z: is the root.
  static std::string Windows(std::string unixPath) {
    for (char& c : unixPath)
      if (c == '/') c = '\\';
    return "Z:" + unixPath;
  }
  static std::wstring Quoted(const std::string& s) { return L"\"" + std::wstring(s.begin(), s.end()) + L"\""; }

  // The port's rate as the device holds it now.
  DWORD Rate() const {
    std::wstring path(line.begin(), line.end());
    HANDLE port = ::CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    if (port == INVALID_HANDLE_VALUE) return 0;
    DCB dcb{};
    dcb.DCBlength = sizeof dcb;
    DWORD rate = ::GetCommState(port, &dcb) != 0 ? dcb.BaudRate : 0;
    ::CloseHandle(port);
    return rate;
  }
  void SetRate(DWORD rate) const {
    std::wstring path(line.begin(), line.end());
    HANDLE port = ::CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    DCB dcb{};
    dcb.DCBlength = sizeof dcb;
    ::GetCommState(port, &dcb);
    dcb.BaudRate = rate;
    ::SetCommState(port, &dcb);
    ::CloseHandle(port);
  }
};

TEST(DialnixOnComPort, SendsTheCommandAndShowsAndLogsTheAnswer) {
  PtyModemUnderWine sim;
  if (!sim.skip.empty()) GTEST_SKIP() << sim.skip;
  testsupport::ScopedEnv env("FOSSIL_COM1", sim.line);
  testing::RunResult r = RunDialnix({"1", "ati3", (sim.dir / "MODEM.LOG").string()});
  EXPECT_EQ(r.code, 0) << r.errors;
  EXPECT_EQ(testsupport::ReadFile(sim.dir / "MODEM.LOG"), kAti3Answer);
  EXPECT_EQ(r.screen, testing::Header() + testing::Processing("ATI3") + kAti3Answer + "\n");
  EXPECT_EQ(r.errors, "");
}

// Function 00h sets the rate of its parameter byte unless "@rate" locked
// one; the release puts back the rate found, and a port left initialised
// keeps what the program set.
TEST(DialnixOnComPort, TheRateIsTheParameterBytesOrTheLockedOneAndTheFoundOneComesBack) {
  PtyModemUnderWine sim;
  if (!sim.skip.empty()) GTEST_SKIP() << sim.skip;
  struct Case {
    const char* suffix;
    std::vector<std::string> args;
    DWORD after;
  } cases[] = {
      {"", {"1"}, 19200},
      {"@115200", {"1"}, 115200},
      {"", {"1", "at"}, 2400},
      {"@115200", {"1", "at"}, 2400},
  };
  for (const Case& c : cases) {
    sim.SetRate(2400);
    ASSERT_EQ(sim.Rate(), 2400u);
    testsupport::ScopedEnv env("FOSSIL_COM1", sim.line + c.suffix);
    testing::RunResult r = RunDialnix(c.args);
    EXPECT_EQ(r.code, 0) << c.suffix << " " << c.args.size() << ": " << r.errors;
    EXPECT_EQ(sim.Rate(), c.after) << c.suffix << " " << c.args.size();
  }
}

}  // namespace
}  // namespace dialnix
