// A virtual modem or modem server reached over TCP: "tcp:HOST:PORT".
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "common/fossil/fossil_line.h"

namespace platform::fossil {
namespace {

// A host that does not answer must not hold the program for minutes.
constexpr int kConnectWaitMs = 10000;

// Connects without blocking beyond the wait; 0 or the errno.
int ConnectWithin(int fd, const sockaddr* address, socklen_t length) {
  if (::connect(fd, address, length) == 0) return 0;
  if (errno != EINPROGRESS) return errno;
  pollfd p{fd, POLLOUT, 0};
  int n;
  do {
    n = ::poll(&p, 1, kConnectWaitMs);
  } while (n < 0 && errno == EINTR);
  if (n == 0) return ETIMEDOUT;
  if (n < 0) return errno;
  int error = 0;
  socklen_t size = sizeof error;
  if (::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &size) != 0) return errno;
  return error;
}

}  // namespace

bool OpenTcp(const LineAddress& address, Line& line, std::string& why) {
  const std::string& host = address.host;
  const std::string& port = address.port;

  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* found = nullptr;
  if (int rc = ::getaddrinfo(host.c_str(), port.c_str(), &hints, &found); rc != 0) {
    why = ::gai_strerror(rc);
    return false;
  }
  int error = ECONNREFUSED;
  for (addrinfo* a = found; a != nullptr; a = a->ai_next) {
    int fd = ::socket(a->ai_family, a->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, a->ai_protocol);
    if (fd < 0) {
      error = errno;
      continue;
    }
    error = ConnectWithin(fd, a->ai_addr, a->ai_addrlen);
    if (error == 0) {
      // Each byte goes out when the program sends it, as on a serial line.
      int one = 1;
      ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
      line.fd = fd;
      line.tcp = true;
      ::freeaddrinfo(found);
      return true;
    }
    ::close(fd);
  }
  ::freeaddrinfo(found);
  why = error == ETIMEDOUT ? "no answer from the host" : std::strerror(error);
  return false;
}

}  // namespace platform::fossil
