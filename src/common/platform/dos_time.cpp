// The local date and time, and waits, from the POSIX clocks.
#include "common/platform/dos_time.h"

#include <sys/time.h>
#include <time.h>

#include <cerrno>

#include "common/platform/dos_stamp.h"

namespace platform {

DosDateTime LocalDateTime(std::time_t t) {
  struct tm tmv {};
  localtime_r(&t, &tmv);
  return DateTimeOfTm(tmv);
}

DosDateTime Now() {
  if (FixedClock()) return LocalDateTime(*FixedClock());
  struct timeval tv {};
  gettimeofday(&tv, nullptr);
  DosDateTime dt = LocalDateTime(tv.tv_sec);
  // Microseconds 0 to 999999 become hundredths 0 to 99; a fixed clock leaves them 0.
  dt.hundredths = static_cast<std::uint16_t>(tv.tv_usec / 10000);
  return dt;
}

void Delay(unsigned milliseconds) {
  // The deadline is absolute, so a wait that a signal cuts short resumes without growing longer.
  struct timespec deadline {};
  clock_gettime(CLOCK_MONOTONIC, &deadline);
  deadline.tv_sec += milliseconds / 1000;
  deadline.tv_nsec += static_cast<long>(milliseconds % 1000) * 1000000L;
  // tv_nsec must stay below one second: 1500 ms from 0.7 s gives 1 s and 1200000000 ns, carried to
  // 2 s and 200000000 ns.
  if (deadline.tv_nsec >= 1000000000L) {
    deadline.tv_sec += 1;
    deadline.tv_nsec -= 1000000000L;
  }
  while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &deadline, nullptr) == EINTR) {
  }
}

}  // namespace platform
