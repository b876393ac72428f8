// A virtual modem or modem server reached over TCP through Winsock:
// "tcp:HOST:PORT".
#include "common/fossil/win32/line_error.h"

#include <ws2tcpip.h>

#include "common/fossil/fossil_line.h"

namespace platform::fossil {
namespace {

// A host that does not answer must not hold the program for minutes.
constexpr int kConnectWaitMs = 10000;

// Winsock is started once, for the life of the process; 0 or the error.
int StartWinsock() {
  static const int started = [] {
    WSADATA data{};
    return ::WSAStartup(MAKEWORD(2, 2), &data);
  }();
  return started;
}

// Connects without blocking beyond the wait; 0 or the Winsock error.
int ConnectWithin(SOCKET s, const sockaddr* address, int length) {
  u_long nonBlocking = 1;
  if (::ioctlsocket(s, FIONBIO, &nonBlocking) != 0) return ::WSAGetLastError();
  if (::connect(s, address, length) == 0) return 0;
  int error = ::WSAGetLastError();
  if (error != WSAEWOULDBLOCK) return error;
  fd_set writable;
  fd_set failed;
  FD_ZERO(&writable);
  FD_ZERO(&failed);
  FD_SET(s, &writable);
  FD_SET(s, &failed);
  timeval wait{kConnectWaitMs / 1000, (kConnectWaitMs % 1000) * 1000};
  int n = ::select(0, nullptr, &writable, &failed, &wait);
  if (n == 0) return WSAETIMEDOUT;
  if (n < 0) return ::WSAGetLastError();
  if (FD_ISSET(s, &writable) && !FD_ISSET(s, &failed)) return 0;
  int soError = 0;
  int size = sizeof soError;
  if (::getsockopt(s, SOL_SOCKET, SO_ERROR, reinterpret_cast<char*>(&soError), &size) != 0) return ::WSAGetLastError();
  return soError != 0 ? soError : WSAECONNREFUSED;
}

}  // namespace

bool OpenTcp(const LineAddress& address, Line& line, std::string& why) {
  if (int rc = StartWinsock(); rc != 0) {
    why = LineErrorText(static_cast<DWORD>(rc));
    return false;
  }
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* found = nullptr;
  if (int rc = ::getaddrinfo(address.host.c_str(), address.port.c_str(), &hints, &found); rc != 0) {
    why = LineErrorText(static_cast<DWORD>(rc));
    return false;
  }
  int error = WSAECONNREFUSED;
  for (addrinfo* a = found; a != nullptr; a = a->ai_next) {
    SOCKET s = ::WSASocketW(a->ai_family, a->ai_socktype, a->ai_protocol, nullptr, 0, WSA_FLAG_NO_HANDLE_INHERIT);
    if (s == INVALID_SOCKET) {
      error = ::WSAGetLastError();
      continue;
    }
    error = ConnectWithin(s, a->ai_addr, static_cast<int>(a->ai_addrlen));
    WSAEVENT event = error == 0 ? ::WSACreateEvent() : WSA_INVALID_EVENT;
    if (error == 0 && event == WSA_INVALID_EVENT) error = ::WSAGetLastError();
    // The waits of the driver are on this event; it keeps the socket
    // non-blocking.
    if (error == 0 && ::WSAEventSelect(s, event, FD_READ | FD_WRITE | FD_CLOSE) != 0) {
      error = ::WSAGetLastError();
      ::WSACloseEvent(event);
    }
    if (error == 0) {
      // Each byte goes out when the program sends it, as on a serial line.
      BOOL one = TRUE;
      ::setsockopt(s, IPPROTO_TCP, TCP_NODELAY, reinterpret_cast<const char*>(&one), sizeof one);
      line.fd = static_cast<LineFd>(s);
      line.event = reinterpret_cast<std::intptr_t>(event);
      line.tcp = true;
      ::freeaddrinfo(found);
      return true;
    }
    ::closesocket(s);
  }
  ::freeaddrinfo(found);
  why = LineErrorText(static_cast<DWORD>(error));
  return false;
}

}  // namespace platform::fossil
