/*
 * Cleans up files when a stop signal arrives, then ends the program or hands the signal on.
 * Ordinary code copies paths into fixed arrays and raises a flag for each; OnStop reads only
 * those, so it needs no allocation. InstallStopHandlers saves the earlier handlers that OnStop
 * falls back on, and StopsHeld delays OnStop by blocking the signals.
 */
#include "common/platform/stop_signals.h"

#include <pthread.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstring>
#include <iterator>

#include "common/platform/dos_path.h"

namespace platform {
namespace {

constexpr int kStops[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};
struct sigaction g_previous[std::size(kStops)];
bool g_done = false;
void (*volatile g_restore)() = nullptr;
volatile std::sig_atomic_t g_exitOnSignal = 0;
char g_erase[PATH_MAX];
volatile std::sig_atomic_t g_eraseSet = 0;
constexpr int kSlots = 16;
char g_uncommitted[kSlots][PATH_MAX];
volatile std::sig_atomic_t g_slotUsed[kSlots];
int g_holds = 0;       // StopsHeld alive
sigset_t g_heldFrom;   // the mask before the first of them

void OnStop(int sig) {
  // The unlinks may change errno, which the interrupted code may be about to read.
  const int savedErrno = errno;
  RemoveUncommittedFiles();
  if (g_eraseSet) ::unlink(g_erase);
  if (g_exitOnSignal) {
    if (g_restore != nullptr) g_restore();
    // _exit runs no atexit handlers and flushes no streams, which a handler must not do. SIGINT
    // (2) gives 130.
    _exit(128 + sig);
  }
  // Whatever handled the signal before still runs; else it ends the
  // program as it would have without us.
  for (std::size_t i = 0; i < std::size(kStops); ++i) {
    if (kStops[i] != sig) continue;
    const struct sigaction& before = g_previous[i];
    if ((before.sa_flags & SA_SIGINFO) != 0 && before.sa_sigaction != nullptr) {
      before.sa_sigaction(sig, nullptr, nullptr);
      errno = savedErrno;
      return;
    }
    if ((before.sa_flags & SA_SIGINFO) == 0 && before.sa_handler != SIG_DFL && before.sa_handler != SIG_IGN) {
      before.sa_handler(sig);
      errno = savedErrno;
      return;
    }
  }
  // The signal is blocked while its handler runs, so the raised one stays pending and takes its
  // default action once OnStop returns.
  std::signal(sig, SIG_DFL);
  std::raise(sig);
  errno = savedErrno;
}

}  // namespace

void RememberNewFile(const std::string& host) {
  if (host.size() >= PATH_MAX) return;
  for (int i = 0; i < kSlots; ++i) {
    if (g_slotUsed[i]) continue;
    std::memcpy(g_uncommitted[i], host.c_str(), host.size() + 1);
    g_slotUsed[i] = 1;
    return;
  }
}

void ForgetNewFile(const std::string& host) {
  // Goes through all slots, so a path remembered twice is forgotten by one call.
  for (int i = 0; i < kSlots; ++i)
    if (g_slotUsed[i] && host == g_uncommitted[i]) g_slotUsed[i] = 0;
}

void RemoveUncommittedFiles() {
  for (int i = 0; i < kSlots; ++i) {
    if (!g_slotUsed[i]) continue;
    ::unlink(g_uncommitted[i]);
    g_slotUsed[i] = 0;
  }
}

void InstallStopHandlers() {
  if (g_done) return;
  g_done = true;
  for (std::size_t i = 0; i < std::size(kStops); ++i) {
    // Asked first: a signal ignored at start is never caught.
    if (sigaction(kStops[i], nullptr, &g_previous[i]) != 0) continue;
    if ((g_previous[i].sa_flags & SA_SIGINFO) == 0 && g_previous[i].sa_handler == SIG_IGN) continue;
    struct sigaction action {};
    action.sa_handler = OnStop;
    sigemptyset(&action.sa_mask);
    // Keeps a second stop signal from interrupting the clean-up.
    for (int other : kStops) sigaddset(&action.sa_mask, other);
    sigaction(kStops[i], &action, nullptr);
  }
}

StopsHeld::StopsHeld() {
  // Only the outermost hold saves the mask; a nested one would save the stops as already blocked.
  if (g_holds++ > 0) return;
  sigset_t stops;
  sigemptyset(&stops);
  for (int sig : kStops) sigaddset(&stops, sig);
  pthread_sigmask(SIG_BLOCK, &stops, &g_heldFrom);
}

StopsHeld::~StopsHeld() {
  if (--g_holds > 0) return;
  pthread_sigmask(SIG_SETMASK, &g_heldFrom, nullptr);
}

void ExitOnSignal(void (*restore)()) {
  // Stored before the flag, so a handler that sees the flag finds it.
  g_restore = restore;
  g_exitOnSignal = 1;
}

void EraseOnSignal(std::string_view dosName) {
  // Lowered while the path is overwritten, so a signal meanwhile never unlinks a half-copied name.
  g_eraseSet = 0;
  if (dosName.empty()) return;
  auto host = HostPath(dosName);
  if (!host || host->size() >= sizeof g_erase) return;
  std::memcpy(g_erase, host->c_str(), host->size() + 1);
  g_eraseSet = 1;
}

}  // namespace platform
