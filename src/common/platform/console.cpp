// The console's host part on POSIX: terminals by isatty, standard output
// by write(2), standard error through the C library's stream.
#include "common/platform/console_host.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>

namespace platform::console::host {

bool OutputIsTerminal() { return isatty(STDOUT_FILENO) == 1; }

bool InputIsTerminal() { return isatty(STDIN_FILENO) == 1; }

int WriteOut(std::string_view bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = ::write(STDOUT_FILENO, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return errno;
    if (n == 0) return EIO;
    done += static_cast<std::size_t>(n);
  }
  return 0;
}

void WriteErrorLine(std::string_view line) {
  std::fwrite(line.data(), 1, line.size(), stderr);
  std::fflush(stderr);
}

}  // namespace platform::console::host
