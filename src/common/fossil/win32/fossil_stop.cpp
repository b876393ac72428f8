// Ctrl-C, Ctrl-Break and the console's close while the driver holds a line:
// a console control handler of the driver's own, above the program's,
// turns them into a flag and an event that every wait of the driver
// includes.
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <atomic>
#include <csignal>

#include "common/fossil/fossil_stop.h"
#include "common/platform/dos_time.h"

namespace platform::fossil {
namespace {

std::atomic<int> g_stopSignal{0};
// Made once and never closed: a handler that runs on its own thread may
// still be setting it when the stops are released.
HANDLE g_event = nullptr;
bool g_catching = false;

// Windows runs this on a thread of its own. A Ctrl-C that the process was
// told to ignore (as a program started in the background is) never comes
// here: the caller's choice stands without a look.
BOOL WINAPI OnControl(DWORD type) {
  int signal = type == CTRL_C_EVENT || type == CTRL_BREAK_EVENT ? SIGINT : SIGTERM;
  int none = 0;
  g_stopSignal.compare_exchange_strong(none, signal);
  ::SetEvent(g_event);
  // After the close of the console, a logoff or a shutdown Windows ends the
  // process as soon as this returns: the program's own end, which gives the
  // line back, ends it first (or Windows does after its grace time).
  if (type == CTRL_CLOSE_EVENT || type == CTRL_LOGOFF_EVENT || type == CTRL_SHUTDOWN_EVENT) ::Sleep(INFINITE);
  return TRUE;
}

}  // namespace

void CatchStop() {
  if (g_catching) return;
  if (g_event == nullptr) g_event = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
  if (g_event == nullptr) return;  // the stops keep their effect
  g_stopSignal = 0;
  ::ResetEvent(g_event);
  if (::SetConsoleCtrlHandler(OnControl, TRUE) == 0) return;
  g_catching = true;
}

void ReleaseStop() {
  if (!g_catching) return;
  ::SetConsoleCtrlHandler(OnControl, FALSE);
  g_catching = false;
}

int StopSignal() { return g_stopSignal; }

std::intptr_t StopEvent() { return g_catching ? reinterpret_cast<std::intptr_t>(g_event) : 0; }

bool PauseUnlessStopped(unsigned milliseconds) {
  if (g_stopSignal != 0) return false;
  if (!g_catching) {
    Delay(milliseconds);
    return true;
  }
  ::WaitForSingleObject(g_event, milliseconds);
  return g_stopSignal == 0;
}

}  // namespace platform::fossil
