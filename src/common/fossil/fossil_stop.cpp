// A stop signal is turned into a flag and a byte in a pipe: a wait that
// polls the pipe cannot miss a signal that came just before it began.
#include "common/fossil/fossil_stop.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>

#include "common/platform/dos_time.h"

namespace platform::fossil {
namespace {

struct Caught {
  int signal;
  bool installed = false;
  struct sigaction before {};
};

Caught g_caught[] = {{SIGINT}, {SIGTERM}};
volatile sig_atomic_t g_stopSignal = 0;
int g_pipe[2] = {-1, -1};
bool g_catching = false;

void OnStop(int signal) {
  int saved = errno;
  if (g_stopSignal == 0) g_stopSignal = signal;
  char byte = 1;
  if (::write(g_pipe[1], &byte, 1) < 0) {
    // The pipe is full: a stop is already waiting in it.
  }
  errno = saved;
}

bool Ignored(const struct sigaction& a) { return (a.sa_flags & SA_SIGINFO) == 0 && a.sa_handler == SIG_IGN; }

long long MonotonicNs() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

}  // namespace

void CatchStop() {
  if (g_catching) return;
  if (::pipe2(g_pipe, O_CLOEXEC | O_NONBLOCK) != 0) return;  // the signals keep their effect
  g_stopSignal = 0;
  for (Caught& c : g_caught) {
    struct sigaction now {};
    c.installed = false;
    if (::sigaction(c.signal, nullptr, &now) != 0 || Ignored(now)) continue;
    struct sigaction act {};
    act.sa_handler = OnStop;
    sigemptyset(&act.sa_mask);
    act.sa_flags = 0;  // no restart: a blocking call ends with EINTR
    c.installed = ::sigaction(c.signal, &act, &c.before) == 0;
  }
  g_catching = true;
}

void ReleaseStop() {
  if (!g_catching) return;
  for (Caught& c : g_caught) {
    if (c.installed) ::sigaction(c.signal, &c.before, nullptr);
    c.installed = false;
  }
  ::close(g_pipe[0]);
  ::close(g_pipe[1]);
  g_pipe[0] = g_pipe[1] = -1;
  g_catching = false;
}

int StopSignal() { return g_stopSignal; }

int StopDescriptor() { return g_catching ? g_pipe[0] : -1; }

bool PauseUnlessStopped(unsigned milliseconds) {
  if (g_stopSignal != 0) return false;
  if (!g_catching) {
    Delay(milliseconds);
    return true;
  }
  long long until = MonotonicNs() + static_cast<long long>(milliseconds) * 1000000LL;
  for (;;) {
    long long left = until - MonotonicNs();
    if (left <= 0) return g_stopSignal == 0;
    timespec wait{static_cast<time_t>(left / 1000000000LL), static_cast<long>(left % 1000000000LL)};
    pollfd p{g_pipe[0], POLLIN, 0};
    ::ppoll(&p, 1, &wait, nullptr);
    if (g_stopSignal != 0) return false;
  }
}

}  // namespace platform::fossil
