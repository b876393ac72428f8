// A TCP port on the loopback for tests, on POSIX sockets or Winsock: a
// listener, and a far end that takes the one connection the driver makes
// and serves as the line's other side.
#pragma once

#ifdef _WIN32
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <winsock2.h>
#include <ws2tcpip.h>
#else
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/select.h>
#include <sys/socket.h>
#include <unistd.h>
#endif

#include <cstdint>
#include <string>

namespace dialnix::testing {

#ifdef _WIN32
using Socket = SOCKET;
inline constexpr Socket kNoSocket = INVALID_SOCKET;
inline void CloseSocket(Socket s) { ::closesocket(s); }
#else
using Socket = int;
inline constexpr Socket kNoSocket = -1;
inline void CloseSocket(Socket s) { ::close(s); }
#endif

// Whether `s` has something to read (data, a connection, or the far end's
// close) within `ms`.
inline bool Readable(Socket s, int ms) {
  fd_set readable;
  FD_ZERO(&readable);
  FD_SET(s, &readable);
  timeval wait{ms / 1000, (ms % 1000) * 1000};
  return ::select(static_cast<int>(s) + 1, &readable, nullptr, nullptr, &wait) > 0;
}

inline void SendAll(Socket s, const std::string& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    int n = static_cast<int>(::send(s, bytes.data() + done, static_cast<int>(bytes.size() - done), 0));
    if (n <= 0) return;
    done += static_cast<std::size_t>(n);
  }
}

// A listening socket on 127.0.0.1, and the port it took.
struct Listener {
  Socket fd = kNoSocket;
  std::uint16_t port = 0;
  Listener() {
#ifdef _WIN32
    WSADATA data{};
    ::WSAStartup(MAKEWORD(2, 2), &data);
#endif
    fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
    ::listen(fd, 1);
    socklen_t size = sizeof a;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &size);
    port = ntohs(a.sin_port);
  }
  ~Listener() {
    if (fd != kNoSocket) CloseSocket(fd);
#ifdef _WIN32
    ::WSACleanup();
#endif
  }
  Listener(const Listener&) = delete;
  Listener& operator=(const Listener&) = delete;

  std::string Name() const { return "tcp:127.0.0.1:" + std::to_string(port); }
  // The next connection, if one comes within `ms`.
  Socket Accept(int ms = 2000) const { return Readable(fd, ms) ? ::accept(fd, nullptr, nullptr) : kNoSocket; }
};

// The far end of a line over TCP, as a test holds it: `path` is what
// FOSSIL_COMn names; the connection is taken when first used.
struct LoopbackPeer {
  Listener listener;
  std::string path = listener.Name();
  Socket peer = kNoSocket;

  LoopbackPeer() = default;
  ~LoopbackPeer() { CloseMaster(); }
  LoopbackPeer(const LoopbackPeer&) = delete;
  LoopbackPeer& operator=(const LoopbackPeer&) = delete;

  bool Connected() {
    if (peer == kNoSocket) peer = listener.Accept(20);
    return peer != kNoSocket;
  }
  void CloseMaster() {
    if (peer != kNoSocket) CloseSocket(peer);
    peer = kNoSocket;
  }
  void Send(const std::string& bytes) {
    while (!Connected()) {
    }
    SendAll(peer, bytes);
  }
  // What the driver has sent, collected until `ms` pass with nothing new.
  std::string Take(int ms = 100) {
    std::string got;
    if (!Connected()) return got;
    while (Readable(peer, ms)) {
      char buf[256];
      int n = static_cast<int>(::recv(peer, buf, sizeof buf, 0));
      if (n <= 0) return got;
      got.append(buf, static_cast<std::size_t>(n));
    }
    return got;
  }
};

}  // namespace dialnix::testing
