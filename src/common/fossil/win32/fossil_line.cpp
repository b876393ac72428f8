// Sending to and receiving from the line behind a FOSSIL port: a COM port
// through overlapped calls, a socket through its network event; and the
// environment that names the line.
#include "common/fossil/win32/line_error.h"

#include <cstring>

#include "common/fossil/fossil_line.h"
#include "common/fossil/fossil_stop.h"

namespace platform::fossil {
namespace {

// How long a wait for a byte on a COM port sleeps between looks: a port
// tells of arrivals only through its event mask, and the program's own
// pause before each character is longer.
constexpr DWORD kPortLookMs = 5;

HANDLE PortOf(const Line& line) { return reinterpret_cast<HANDLE>(line.fd); }
SOCKET SocketOf(const Line& line) { return static_cast<SOCKET>(line.fd); }
HANDLE EventOf(const Line& line) { return reinterpret_cast<HANDLE>(line.event); }

// Waits for `event` or a stop, up to `ms`: WAIT_OBJECT_0 for the event,
// WAIT_OBJECT_0 + 1 for a stop, else WAIT_TIMEOUT (or WAIT_FAILED).
DWORD WaitOrStop(HANDLE event, DWORD ms) {
  HANDLE handles[2] = {event, reinterpret_cast<HANDLE>(StopEvent())};
  return ::WaitForMultipleObjects(handles[1] != nullptr ? 2 : 1, handles, FALSE, ms);
}

// One byte to a COM port; the wait is what is left of the line's one send
// wait.
bool SendToPort(Line& line, std::uint8_t byte, ULONGLONG until) {
  HANDLE port = PortOf(line);
  OVERLAPPED ov{};
  ov.hEvent = EventOf(line);
  ::ResetEvent(ov.hEvent);
  DWORD sent = 0;
  if (::WriteFile(port, &byte, 1, &sent, &ov) != 0) return sent == 1;
  if (::GetLastError() != ERROR_IO_PENDING) {
    line.gone = true;
    return false;
  }
  ULONGLONG now = ::GetTickCount64();
  DWORD left = until > now ? static_cast<DWORD>(until - now) : 0;
  DWORD woke = WaitOrStop(ov.hEvent, left);
  if (woke != WAIT_OBJECT_0) ::CancelIo(port);
  // A write that was cancelled may still have gone out.
  if (::GetOverlappedResult(port, &ov, &sent, TRUE) != 0 && sent == 1) return true;
  if (woke == WAIT_TIMEOUT) {
    line.stuck = true;
  } else if (woke != WAIT_OBJECT_0 + 1) {
    line.gone = true;
  }
  return false;
}

bool SendToSocket(Line& line, std::uint8_t byte, ULONGLONG until) {
  SOCKET s = SocketOf(line);
  for (;;) {
    if (StopSignal() != 0) return false;
    if (::send(s, reinterpret_cast<const char*>(&byte), 1, 0) == 1) return true;
    if (::WSAGetLastError() != WSAEWOULDBLOCK) break;
    ULONGLONG now = ::GetTickCount64();
    if (now >= until) {
      line.stuck = true;
      return false;
    }
    DWORD woke = WaitOrStop(EventOf(line), static_cast<DWORD>(until - now));
    if (woke == WAIT_FAILED) break;
    WSANETWORKEVENTS seen{};
    ::WSAEnumNetworkEvents(s, EventOf(line), &seen);  // clears the event: the next wait is for news
    // Room, a stop, data or the far end's close, or the end of the wait:
    // looked at above.
  }
  line.gone = true;
  return false;
}

void TakeFromPort(Line& line) {
  HANDLE port = PortOf(line);
  char chunk[4096];
  for (std::size_t room; (room = ReceiveRoom(line)) > 0;) {
    // Only what the port holds is asked for: a read of more can wait for
    // it on some serial drivers, whatever the port's timeouts say.
    DWORD errors = 0;
    COMSTAT status{};
    if (::ClearCommError(port, &errors, &status) == 0) {
      line.gone = true;  // unplugged, or the device went away
      return;
    }
    std::size_t want = status.cbInQue;
    if (want == 0) return;
    if (want > room) want = room;
    if (want > sizeof chunk) want = sizeof chunk;
    OVERLAPPED ov{};
    ov.hEvent = EventOf(line);
    ::ResetEvent(ov.hEvent);
    DWORD got = 0;
    if (::ReadFile(port, chunk, static_cast<DWORD>(want), &got, &ov) == 0 &&
        (::GetLastError() != ERROR_IO_PENDING || ::GetOverlappedResult(port, &ov, &got, TRUE) == 0)) {
      line.gone = true;
      return;
    }
    if (got == 0) return;
    line.received.append(chunk, got);
  }
}

void TakeFromSocket(Line& line) {
  SOCKET s = SocketOf(line);
  char chunk[4096];
  for (std::size_t room; (room = ReceiveRoom(line)) > 0;) {
    int want = static_cast<int>(room < sizeof chunk ? room : sizeof chunk);
    int got = ::recv(s, chunk, want, 0);
    if (got > 0) {
      line.received.append(chunk, static_cast<std::size_t>(got));
      continue;
    }
    if (got < 0 && ::WSAGetLastError() == WSAEWOULDBLOCK) return;
    line.gone = true;  // the far end closed, or the connection broke
    return;
  }
}

}  // namespace

std::optional<std::string> HostVariable(const std::string& name) {
  std::wstring wideName(name.begin(), name.end());  // the driver's names are ASCII
  DWORD size = ::GetEnvironmentVariableW(wideName.c_str(), nullptr, 0);
  if (size <= 1) return std::nullopt;
  std::wstring value(size, L'\0');
  DWORD length = ::GetEnvironmentVariableW(wideName.c_str(), value.data(), size);
  if (length == 0 || length >= size) return std::nullopt;
  int bytes = ::WideCharToMultiByte(CP_UTF8, 0, value.data(), static_cast<int>(length), nullptr, 0, nullptr, nullptr);
  std::string utf8(static_cast<std::size_t>(bytes), '\0');
  ::WideCharToMultiByte(CP_UTF8, 0, value.data(), static_cast<int>(length), utf8.data(), bytes, nullptr, nullptr);
  return utf8;
}

bool SendByte(Line& line, std::uint8_t byte) {
  if (line.fd == -1 || line.gone || line.stuck) return false;
  if (StopSignal() != 0) return false;
  // One wait for the whole line, not one per byte: a line that took
  // nothing for that long is not waited for again.
  ULONGLONG until = ::GetTickCount64() + static_cast<ULONGLONG>(SendWaitMs());
  return line.tcp ? SendToSocket(line, byte, until) : SendToPort(line, byte, until);
}

void TakeReceived(Line& line) {
  if (line.fd == -1 || line.gone) return;
  if (line.tcp)
    TakeFromSocket(line);
  else
    TakeFromPort(line);
}

bool WaitForByte(Line& line) {
  TakeReceived(line);
  while (!DataWaiting(line) && !line.gone && line.fd != -1 && StopSignal() == 0) {
    if (line.tcp) {
      if (WaitOrStop(EventOf(line), INFINITE) == WAIT_FAILED) {
        line.gone = true;
        break;
      }
      WSANETWORKEVENTS seen{};
      ::WSAEnumNetworkEvents(SocketOf(line), EventOf(line), &seen);
    } else {
      HANDLE stop = reinterpret_cast<HANDLE>(StopEvent());
      if (stop != nullptr)
        ::WaitForSingleObject(stop, kPortLookMs);
      else
        ::Sleep(kPortLookMs);
    }
    TakeReceived(line);
  }
  return DataWaiting(line);
}

bool CarrierDetected(const Line& line) {
  if (line.fd == -1 || line.gone) return false;
  DWORD status = 0;
  // A port without modem lines (a virtual one, say) counts as connected.
  if (line.tcp || ::GetCommModemStatus(PortOf(line), &status) == 0) return true;
  return (status & MS_RLSD_ON) != 0;
}

void CloseLine(Line& line) {
  if (line.fd != -1 && !line.tcp && line.haveSaved && !line.gone) {
    // What a stuck port could not send would hold the settings' change.
    if (line.stuck) ::PurgeComm(PortOf(line), PURGE_TXABORT | PURGE_TXCLEAR);
    DCB saved{};
    COMMTIMEOUTS timeouts{};
    std::memcpy(&saved, line.savedState.data(), sizeof saved);
    std::memcpy(&timeouts, line.savedTimeouts.data(), sizeof timeouts);
    ::SetCommState(PortOf(line), &saved);
    ::SetCommTimeouts(PortOf(line), &timeouts);
  }
  DropLine(line);
}

void DropLine(Line& line) {
  if (line.fd == -1) return;
  if (line.tcp) {
    ::closesocket(SocketOf(line));
    ::WSACloseEvent(EventOf(line));
  } else {
    if (line.stuck && !line.gone) ::PurgeComm(PortOf(line), PURGE_TXABORT | PURGE_TXCLEAR);
    ::CloseHandle(PortOf(line));
    ::CloseHandle(EventOf(line));
  }
  line = Line{};
}

}  // namespace platform::fossil
