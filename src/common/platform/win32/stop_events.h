// Between the console's control handler and the file watch: while a watch
// is open, a stop does not end the program but sets an event the watch
// waits on, so the watch ends between its updates.
#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

namespace platform::win32 {

// From now on a stop sets the returned event (manual reset, cleared now)
// instead of ending the program. The handler is installed if it was not.
HANDLE BeginWatchingStops();
// A stop ends the program again; one that came meanwhile is forgotten,
// taken as the one the watch obeyed.
void EndWatchingStops();
// Whether a watch takes the stops now.
bool WatchingStops();

// What the control handler does with a Ctrl-C, Ctrl-Break or the
// console's close; for tests, which cannot send one to themselves where
// the process has no console.
BOOL WINAPI OnConsoleControl(DWORD event);

}  // namespace platform::win32
