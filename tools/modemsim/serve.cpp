/*
 * Opens the modem's line and carries bytes between it and the command interpreter. OpenPty or
 * OpenTcp fills an Endpoint, and Serve picks a loop by its tcp flag. Both loops read a chunk and
 * give it to React, which feeds Receive byte by byte and writes the echo and the answers through
 * WriteAll. The loops and the answer delay watch stopFd, which is not read here, so a stop request
 * stays visible to the next wait. The Modem is not reset between callers, so settings and a
 * half-typed line carry over.
 */
#include "modemsim/serve.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace modemsim {
namespace {

constexpr int kIdleMs = 50;         // pause while no program holds the terminal side
constexpr int kWriteWaitMs = 1000;  // a caller that takes nothing for this long loses the rest

// Waits for `ms` unless `stopFd` is readable first; true when told to stop.
bool StopWithin(int stopFd, int ms) {
  // A negative stopFd means that nobody can ask for a stop; poll with no descriptors is then a
  // plain sleep.
  if (stopFd < 0) {
    if (ms > 0) ::poll(nullptr, 0, ms);
    return false;
  }
  pollfd p{stopFd, POLLIN, 0};
  // A wait cut short by a signal returns -1 and counts as not stopped; the caller's next poll then
  // sees the stop byte.
  return ::poll(&p, 1, ms) > 0;
}

void WriteAll(int fd, bool tcp, const std::string& data) {
  std::size_t done = 0;
  while (done < data.size()) {
    // MSG_NOSIGNAL makes a send to a closed connection fail with an error; without it SIGPIPE
    // would end the whole program.
    ssize_t n = tcp ? ::send(fd, data.data() + done, data.size() - done, MSG_NOSIGNAL)
                    : ::write(fd, data.data() + done, data.size() - done);
    if (n > 0) {
      done += static_cast<std::size_t>(n);
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      // Both kinds of descriptor are non-blocking, so a full buffer shows up here. The time limit
      // starts anew after each piece that gets through, so a slow caller is kept and a stuck one
      // is not.
      pollfd p{fd, POLLOUT, 0};
      if (::poll(&p, 1, kWriteWaitMs) > 0) continue;
    }
    return;  // the caller is gone or stuck
  }
}

// Reacts to what came in; false when told to stop during an answer delay.
bool React(int fd, bool tcp, Modem& modem, const Options& options, int stopFd, const char* data, std::size_t size) {
  // One byte at a time, because a command may change the echo or the line-end register for the
  // bytes behind it in the same chunk.
  for (std::size_t i = 0; i < size; ++i) {
    Reaction r = Receive(modem, static_cast<std::uint8_t>(data[i]));
    if (!r.Echo.empty()) WriteAll(fd, tcp, r.Echo);
    // An empty answer, as after a blank line or with Q1, costs no delay.
    if (!r.Complete || r.Answer.empty()) continue;
    if (options.AnswerDelayMs > 0 && StopWithin(stopFd, static_cast<int>(options.AnswerDelayMs))) return false;
    WriteAll(fd, tcp, r.Answer);
  }
  return true;
}

void ServePty(Endpoint& e, Modem& modem, const Options& options, int stopFd, std::string* heard) {
  // With Once, the loop may end only after a caller has sent something. Before that a hangup just
  // means that no program has opened the terminal yet.
  bool called = false;
  for (;;) {
    pollfd fds[2] = {{stopFd, POLLIN, 0}, {e.fd, POLLIN, 0}};
    int n = ::poll(fds, 2, 200);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 || (fds[0].revents & POLLIN) != 0) return;
    // Input is tested before the hangup, so the last bytes of a program that wrote and closed are
    // still read. A read that yields nothing falls through to the hangup case.
    if ((fds[1].revents & POLLIN) != 0) {
      char buf[512];
      ssize_t got = ::read(e.fd, buf, sizeof buf);
      if (got > 0) {
        called = true;
        if (heard != nullptr) heard->append(buf, static_cast<std::size_t>(got));
        if (!React(e.fd, false, modem, options, stopFd, buf, static_cast<std::size_t>(got))) return;
        continue;
      }
    }
    if ((fds[1].revents & (POLLHUP | POLLERR)) != 0 || (fds[1].revents & POLLIN) != 0) {
      // Nobody holds the terminal side now.
      if (options.Once && called) return;
      // A hangup makes poll return at once each time, so without this pause the loop would spin
      // until the next program comes.
      if (StopWithin(stopFd, kIdleMs)) return;
    }
  }
}

void ServeTcp(Endpoint& e, Modem& modem, const Options& options, int stopFd, std::string* heard) {
  for (;;) {
    pollfd fds[2] = {{stopFd, POLLIN, 0}, {e.fd, POLLIN, 0}};
    int n = ::poll(fds, 2, -1);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 || (fds[0].revents & POLLIN) != 0) return;
    // Non-blocking, because the time limit in WriteAll works only if a full buffer gives EAGAIN.
    // Further callers wait in the listen queue until this one has gone.
    int conn = ::accept4(e.fd, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
    if (conn < 0) {
      if (StopWithin(stopFd, kIdleMs)) return;  // out of descriptors, say: try again shortly
      continue;
    }
    bool stop = false;
    for (;;) {
      pollfd c[2] = {{stopFd, POLLIN, 0}, {conn, POLLIN, 0}};
      int m = ::poll(c, 2, -1);
      if (m < 0 && errno == EINTR) continue;
      if (m < 0 || (c[0].revents & POLLIN) != 0) {
        stop = true;
        break;
      }
      char buf[512];
      ssize_t got = ::recv(conn, buf, sizeof buf, 0);
      if (got < 0 && (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK)) continue;
      if (got <= 0) break;  // the caller hung up
      if (heard != nullptr) heard->append(buf, static_cast<std::size_t>(got));
      if (!React(conn, true, modem, options, stopFd, buf, static_cast<std::size_t>(got))) {
        stop = true;
        break;
      }
    }
    ::close(conn);
    // Here Once counts a connection even if it sent nothing, unlike in ServePty.
    if (stop || options.Once) return;
  }
}

}  // namespace

bool OpenPty(Endpoint& e, std::string& error) {
  // O_NONBLOCK serves WriteAll; O_NOCTTY keeps the terminal from becoming this process's
  // controlling terminal.
  int master = ::posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (master < 0 || ::grantpt(master) != 0 || ::unlockpt(master) != 0) {
    error = std::string("cannot make a pseudo-terminal: ") + std::strerror(errno);
    if (master >= 0) ::close(master);
    return false;
  }
  const char* name = ::ptsname(master);
  // The terminal side must not echo or translate: the modem does the echo.
  int side = name != nullptr ? ::open(name, O_RDWR | O_NOCTTY | O_CLOEXEC) : -1;
  termios t{};
  if (side < 0 || ::tcgetattr(side, &t) != 0) {
    error = std::string("cannot set up the pseudo-terminal: ") + std::strerror(errno);
    if (side >= 0) ::close(side);
    ::close(master);
    return false;
  }
  // Raw mode also stops line buffering and the change of CR to LF, so the carriage return arrives
  // as the 13 that S3 expects.
  cfmakeraw(&t);
  ::tcsetattr(side, TCSANOW, &t);
  ::close(side);
  e.fd = master;
  e.tcp = false;
  // ptsname returns a buffer that its next call may overwrite, so the path is copied.
  e.Name = name;
  return true;
}

bool OpenTcp(Endpoint& e, const std::string& host, std::uint16_t port, std::string& error) {
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  hints.ai_flags = AI_PASSIVE;
  addrinfo* found = nullptr;
  std::string service = std::to_string(port);
  // A null host together with AI_PASSIVE asks for the wildcard address, so an empty host listens
  // on all interfaces.
  if (int rc = ::getaddrinfo(host.empty() ? nullptr : host.c_str(), service.c_str(), &hints, &found); rc != 0) {
    error = "cannot resolve " + host + ": " + ::gai_strerror(rc);
    return false;
  }
  int fd = -1;
  // Tries the resolved addresses in turn and keeps the first that can be bound and listened on; fd
  // goes back to -1 after a failure so that the search goes on.
  for (addrinfo* a = found; a != nullptr && fd < 0; a = a->ai_next) {
    fd = ::socket(a->ai_family, a->ai_socktype | SOCK_CLOEXEC, a->ai_protocol);
    if (fd < 0) continue;
    int one = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    if (::bind(fd, a->ai_addr, a->ai_addrlen) != 0 || ::listen(fd, 4) != 0) {
      error = std::string("cannot listen on ") + host + ":" + service + ": " + std::strerror(errno);
      ::close(fd);
      fd = -1;
    }
  }
  ::freeaddrinfo(found);
  if (fd < 0) return false;

  // The socket is asked for its address because with port 0 the system picks the port during bind.
  sockaddr_storage bound{};
  socklen_t size = sizeof bound;
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&bound), &size);
  char number[NI_MAXSERV] = "";
  char address[NI_MAXHOST] = "";
  ::getnameinfo(reinterpret_cast<sockaddr*>(&bound), size, address, sizeof address, number, sizeof number,
                NI_NUMERICHOST | NI_NUMERICSERV);
  std::string shown = address;
  // An IPv6 address has colons of its own; the brackets set the port apart, as in tcp:[::1]:4000.
  if (shown.find(':') != std::string::npos) shown = "[" + shown + "]";
  // The wildcard address is no place to connect to, so a name that works on this machine is shown.
  if (host.empty()) shown = "localhost";
  e.fd = fd;
  e.tcp = true;
  e.Name = "tcp:" + shown + ":" + number;
  return true;
}

void CloseEndpoint(Endpoint& e) {
  if (e.fd >= 0) ::close(e.fd);
  // Marks the endpoint closed, so a second call does not close a descriptor number that has since
  // been reused.
  e.fd = -1;
}

void Serve(Endpoint& e, Modem& modem, const Options& options, int stopFd, std::string* heard) {
  if (e.tcp)
    ServeTcp(e, modem, options, stopFd, heard);
  else
    ServePty(e, modem, options, stopFd, heard);
}

}  // namespace modemsim
