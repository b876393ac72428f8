// The stops on Windows: Ctrl-C, Ctrl-Break and the console's close (or the
// user's logoff, the system's shutdown) come to a console control handler,
// which the system runs on a thread of its own. It plays the part the
// four stop signals play on POSIX: the new files not committed are
// removed, then the program ends as Windows ends it on Ctrl-C
// (STATUS_CONTROL_C_EXIT), or with 128 + 2 where the program asked for
// that. A Ctrl-C the process ignores from the start (its parent's
// SetConsoleCtrlHandler(NULL, TRUE), or a new process group) never comes
// to the handler: the system keeps that flag, and nothing here clears it.
#include "common/platform/stop_signals.h"

#include <cstring>
#include <string>
#include <vector>

#include "common/platform/dos_path.h"
#include "common/platform/win32/stop_events.h"
#include "common/platform/win32/wide_text.h"

namespace platform {
namespace {

// A lock that lives for the whole process and may be taken again by the
// thread that holds it (StopsHeld nest).
struct Lock {
  CRITICAL_SECTION section;
  Lock() { InitializeCriticalSection(&section); }
  void Take() { EnterCriticalSection(&section); }
  void Give() { LeaveCriticalSection(&section); }
};

Lock& HeldLock() {  // StopsHeld alive: the handler waits for it
  static Lock lock;
  return lock;
}
Lock& FilesLock() {  // the files below, shared with the handler's thread
  static Lock lock;
  return lock;
}

// The handler's thread may take a lock, so the files are plain strings
// here, without the fixed slots a signal handler needs.
std::vector<std::wstring> g_uncommitted;
std::wstring g_erase;

bool g_installed = false;
void (*volatile g_restore)() = nullptr;
volatile LONG g_exitOnSignal = 0;
HANDLE g_watchStop = nullptr;  // set while a watch is open
volatile LONG g_watching = 0;
int g_holds = 0;                 // StopsHeld alive, on the program's thread
volatile LONG g_stopWaiting = 0;  // a stop waits for them to end

constexpr DWORD kControlCExit = 0xC000013A;  // STATUS_CONTROL_C_EXIT
constexpr int kInterrupt = 2;                // the exit code names SIGINT, as on POSIX

void Install() {
  if (g_installed) return;
  g_installed = true;
  SetConsoleCtrlHandler(&win32::OnConsoleControl, TRUE);
}

}  // namespace

namespace win32 {

BOOL WINAPI OnConsoleControl(DWORD event) {
  switch (event) {
    case CTRL_C_EVENT:
    case CTRL_BREAK_EVENT:
    case CTRL_CLOSE_EVENT:
    case CTRL_LOGOFF_EVENT:
    case CTRL_SHUTDOWN_EVENT: break;
    default: return FALSE;
  }
  if (g_watching) {
    SetEvent(g_watchStop);
    // After the handler returns from a close, logoff or shutdown the
    // system ends the process: it waits here instead, for the watch to
    // end between its updates and the program with it.
    if (event != CTRL_C_EVENT && event != CTRL_BREAK_EVENT) Sleep(INFINITE);
    return TRUE;
  }
  InterlockedExchange(&g_stopWaiting, 1);
  HeldLock().Take();  // writes that belong together are made first
  RemoveUncommittedFiles();
  FilesLock().Take();
  if (!g_erase.empty()) DeleteFileW(g_erase.c_str());
  FilesLock().Give();
  if (g_exitOnSignal) {
    if (g_restore != nullptr) g_restore();
    ExitProcess(128 + kInterrupt);
  }
  ExitProcess(kControlCExit);
}

HANDLE BeginWatchingStops() {
  Install();
  if (g_watchStop == nullptr) g_watchStop = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  ResetEvent(g_watchStop);
  InterlockedExchange(&g_watching, 1);
  return g_watchStop;
}

void EndWatchingStops() {
  InterlockedExchange(&g_watching, 0);
  if (g_watchStop != nullptr) ResetEvent(g_watchStop);
}

bool WatchingStops() { return g_watching != 0; }

}  // namespace win32

void RememberNewFile(const std::string& host) {
  FilesLock().Take();
  g_uncommitted.push_back(win32::Utf16Of(host));
  FilesLock().Give();
}

void ForgetNewFile(const std::string& host) {
  const std::wstring wide = win32::Utf16Of(host);
  FilesLock().Take();
  std::erase(g_uncommitted, wide);
  FilesLock().Give();
}

void RemoveUncommittedFiles() {
  FilesLock().Take();
  for (const std::wstring& file : g_uncommitted) DeleteFileW(file.c_str());
  g_uncommitted.clear();
  FilesLock().Give();
}

void InstallStopHandlers() { Install(); }

StopsHeld::StopsHeld() {
  HeldLock().Take();
  ++g_holds;
}

StopsHeld::~StopsHeld() {
  const bool last = --g_holds == 0;
  HeldLock().Give();
  // A stop that came meanwhile acts now: the program goes no further
  // while the handler ends it.
  if (last && g_stopWaiting) Sleep(INFINITE);
}

void ExitOnSignal(void (*restore)()) {
  g_restore = restore;
  InterlockedExchange(&g_exitOnSignal, 1);
}

void EraseOnSignal(std::string_view dosName) {
  std::wstring file;
  if (!dosName.empty())
    if (auto host = HostPath(dosName)) file = win32::Utf16Of(*host);
  FilesLock().Take();
  g_erase = std::move(file);
  FilesLock().Give();
}

}  // namespace platform
