// A pseudo-terminal for tests: the test holds the far end (the master) and
// the driver opens the terminal side by its path.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>

namespace dialnix::testing {

struct PtyPair {
  int master = -1;
  std::string path;

  PtyPair() {
    master = ::posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (master < 0 || ::grantpt(master) != 0 || ::unlockpt(master) != 0) return;
    path = ::ptsname(master);
    // No echo or translation by the terminal itself.
    int side = ::open(path.c_str(), O_RDWR | O_NOCTTY);
    termios t{};
    ::tcgetattr(side, &t);
    cfmakeraw(&t);
    ::tcsetattr(side, TCSANOW, &t);
    ::close(side);
  }
  ~PtyPair() { CloseMaster(); }
  PtyPair(const PtyPair&) = delete;
  PtyPair& operator=(const PtyPair&) = delete;

  void CloseMaster() {
    if (master >= 0) ::close(master);
    master = -1;
  }
  void Send(const std::string& bytes) const {
    std::size_t done = 0;
    while (done < bytes.size()) {
      ssize_t n = ::write(master, bytes.data() + done, bytes.size() - done);
      if (n > 0) done += static_cast<std::size_t>(n);
    }
  }
  // What the driver has written, collected until `ms` pass with nothing new.
  std::string Take(int ms = 100) const {
    std::string got;
    for (;;) {
      pollfd p{master, POLLIN, 0};
      if (::poll(&p, 1, ms) <= 0 || (p.revents & POLLIN) == 0) return got;
      char buf[256];
      ssize_t n = ::read(master, buf, sizeof buf);
      if (n <= 0) return got;
      got.append(buf, static_cast<std::size_t>(n));
    }
  }
  // The settings of the terminal side, as the driver left them.
  termios Settings() const {
    termios t{};
    ::tcgetattr(master, &t);
    return t;
  }
};

}  // namespace dialnix::testing
