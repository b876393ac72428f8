// modemsim: a Hayes-style modem on a pseudo-terminal or a TCP port, for
// trying Dialnix without a modem.
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "modemsim/serve.h"

namespace {

// Write end of the stop pipe. It is global because a signal handler is given no context of its
// own.
int g_stopWrite = -1;

// Does nothing but write one byte, as write may be called from a signal handler. The byte makes
// the read end readable, which ends the waits inside Serve.
void OnSignal(int) {
  char c = 0;
  ssize_t ignored = ::write(g_stopWrite, &c, 1);
  (void)ignored;
}

int Usage(const char* why) {
  if (why != nullptr) std::fprintf(stderr, "modemsim: %s\n", why);
  std::fprintf(stderr,
               "usage: modemsim [--pty [LINK] | --tcp [HOST:]PORT] [--delay MS] [--no-echo] [--once]\n"
               "  --pty [LINK]     a pseudo-terminal (the default); LINK becomes a symbolic link to it\n"
               "  --tcp [HOST:]PORT  listen on a TCP port (HOST defaults to 127.0.0.1, PORT 0 picks one)\n"
               "  --delay MS       wait MS milliseconds before each answer (the echo is immediate)\n"
               "  --no-echo        start with the command echo off (as after ATE0)\n"
               "  --once           end when the first caller has gone\n"
               "The line to use is printed on the first line of standard output.\n");
  return 2;
}

// strtoul skips leading blanks and accepts a sign, so the first character must be a digit;
// otherwise "-1" would wrap to a huge value. The end pointer refuses trailing text such as "80x",
// and errno catches overflow. The value is written even when the result is false.
bool ParseNumber(const char* text, unsigned long top, unsigned long& value) {
  char* end = nullptr;
  errno = 0;
  value = std::strtoul(text, &end, 10);
  return text[0] >= '0' && text[0] <= '9' && *end == '\0' && errno == 0 && value <= top;
}

}  // namespace

int main(int argc, char** argv) {
  modemsim::Options options;
  modemsim::Modem modem;
  bool tcp = false;
  std::string link;
  std::string host = "127.0.0.1";
  unsigned long port = 0;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    // A following argument that starts with a dash counts as the next option, so "--pty --once"
    // makes no link.
    bool hasValue = i + 1 < argc && argv[i + 1][0] != '-';
    unsigned long n = 0;
    if (a == "--pty") {
      tcp = false;
      if (hasValue) link = argv[++i];
    } else if (a == "--tcp") {
      if (!hasValue) return Usage("--tcp needs a port");
      tcp = true;
      const std::string address = argv[++i];  // [HOST:]PORT
      std::string portText = address;
      // The last colon divides host from port, so "[::1]:4000" gives "::1" and 4000. A bare "4000"
      // keeps the default host, while ":4000" makes the host empty.
      std::size_t colon = address.rfind(':');
      if (colon != std::string::npos) {
        host = address.substr(0, colon);
        if (host.size() >= 2 && host.front() == '[' && host.back() == ']') host = host.substr(1, host.size() - 2);
        portText = address.substr(colon + 1);
      }
      if (!ParseNumber(portText.c_str(), 65535, port)) return Usage("the port is not a number from 0 to 65535");
    } else if (a == "--delay") {
      // The limit of ten minutes also keeps the delay within the int that poll takes.
      if (!hasValue || !ParseNumber(argv[++i], 600000, n)) return Usage("--delay needs milliseconds");
      options.AnswerDelayMs = static_cast<unsigned>(n);
    } else if (a == "--no-echo") {
      // Both profiles are changed, so the echo stays off after ATZ; AT&F turns it on again.
      modem.Active.Echo = modem.Stored.Echo = false;
    } else if (a == "--once") {
      options.Once = true;
    } else if (a == "-h" || a == "--help") {
      Usage(nullptr);
      return 0;
    } else {
      return Usage(("unknown argument " + a).c_str());
    }
  }

  int stop[2];
  if (::pipe(stop) != 0) return 1;
  // Set before the handlers are installed, so a signal that arrives at once already finds the
  // pipe.
  g_stopWrite = stop[1];
  struct sigaction sa {};
  sa.sa_handler = OnSignal;
  ::sigaction(SIGINT, &sa, nullptr);
  ::sigaction(SIGTERM, &sa, nullptr);
  ::sigaction(SIGHUP, &sa, nullptr);

  modemsim::Endpoint endpoint;
  std::string error;
  bool opened = tcp ? modemsim::OpenTcp(endpoint, host, static_cast<std::uint16_t>(port), error)
                    : modemsim::OpenPty(endpoint, error);
  if (!opened) {
    std::fprintf(stderr, "modemsim: %s\n", error.c_str());
    return 1;
  }
  if (!link.empty()) {
    // Only a link of ours is replaced, never a file.
    struct stat st {};
    // lstat looks at the link itself, not its target. If a file has the name, it stays and symlink
    // fails, which ends the program with 1.
    if (::lstat(link.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) ::unlink(link.c_str());
    if (::symlink(endpoint.Name.c_str(), link.c_str()) != 0) {
      std::fprintf(stderr, "modemsim: cannot make the link %s: %s\n", link.c_str(), std::strerror(errno));
      modemsim::CloseEndpoint(endpoint);
      return 1;
    }
  }
  std::printf("%s\n", endpoint.Name.c_str());
  // Output to a pipe is buffered, so without the flush a script waiting for the name would get
  // nothing while Serve runs. The link already exists by now.
  std::fflush(stdout);

  modemsim::Serve(endpoint, modem, options, stop[0]);

  // Removed before the endpoint closes, so the link does not outlive the terminal it names.
  if (!link.empty()) ::unlink(link.c_str());
  modemsim::CloseEndpoint(endpoint);
  return 0;
}
