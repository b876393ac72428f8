// COM ports: exclusive opening, the DCB of a FOSSIL parameter byte, rates.
#include "common/fossil/win32/comm_state.h"

#include <cstring>
#include <string>

#include "common/fossil/fossil_line.h"
#include "common/fossil/win32/line_error.h"

namespace platform::fossil {
namespace {

static_assert(sizeof(DCB) == std::tuple_size_v<decltype(Line::savedState)>);
static_assert(sizeof(COMMTIMEOUTS) == std::tuple_size_v<decltype(Line::savedTimeouts)>);

// The rates of Windows' serial drivers (CBR_110 to CBR_256000) and the
// higher ones that USB adapters take.
constexpr std::uint32_t kRates[] = {110,   300,   600,   1200,   2400,   4800,   9600,   14400,  19200,
                                    38400, 57600, 115200, 128000, 230400, 256000, 460800, 921600};

// A bare device name (COM5, or a virtual port's own name) is reached in the
// device namespace, where COM10 and above are found too; a path is used as
// it is given.
std::wstring DevicePathOf(const std::string& device) {
  std::wstring wide;
  if (!device.empty()) {
    int size = ::MultiByteToWideChar(CP_UTF8, 0, device.data(), static_cast<int>(device.size()), nullptr, 0);
    wide.resize(static_cast<std::size_t>(size));
    ::MultiByteToWideChar(CP_UTF8, 0, device.data(), static_cast<int>(device.size()), wide.data(), size);
  }
  if (wide.find_first_of(L"\\/:") == std::wstring::npos) wide = L"\\\\.\\" + wide;
  return wide;
}

bool Failed(HANDLE port, const std::string& reason, std::string& why) {
  ::CloseHandle(port);
  why = reason;
  return false;
}

}  // namespace

bool HostSetsRate(std::uint32_t rate) {
  for (std::uint32_t r : kRates)
    if (r == rate) return true;
  return false;
}

std::string DefaultLineName(std::uint16_t port) { return "COM" + std::to_string(port + 1U); }

COMMTIMEOUTS ImmediateReads() {
  COMMTIMEOUTS t{};
  t.ReadIntervalTimeout = MAXDWORD;  // with both read totals 0: what has come, at once
  return t;                          // writes: no timeout of the port's own, the driver waits itself
}

bool OpenTerminal(const LineAddress& address, Line& line, std::string& why) {
  // No sharing: the port is this program's until it is released. The
  // waits are the driver's own, on overlapped calls.
  std::wstring path = DevicePathOf(address.device);
  HANDLE port = ::CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                              FILE_FLAG_OVERLAPPED, nullptr);
  if (port == INVALID_HANDLE_VALUE) {
    DWORD error = ::GetLastError();
    // A device that refuses the opening is held by another program; a
    // folder, or a file nobody may write, is no line at all.
    bool onDisk = ::GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
    why = error == ERROR_ACCESS_DENIED && onDisk ? "not a serial line" : LineErrorText(error);
    return false;
  }
  DCB found{};
  found.DCBlength = sizeof found;
  COMMTIMEOUTS timeouts{};
  if (::GetFileType(port) != FILE_TYPE_CHAR || ::GetCommState(port, &found) == 0 ||
      ::GetCommTimeouts(port, &timeouts) == 0)
    return Failed(port, "not a serial line", why);
  COMMTIMEOUTS immediate = ImmediateReads();
  if (::SetCommTimeouts(port, &immediate) == 0) return Failed(port, LineErrorText(::GetLastError()), why);
  HANDLE event = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
  if (event == nullptr) return Failed(port, LineErrorText(::GetLastError()), why);

  std::memcpy(line.savedState.data(), &found, sizeof found);
  std::memcpy(line.savedTimeouts.data(), &timeouts, sizeof timeouts);
  line.haveSaved = true;
  line.fd = reinterpret_cast<LineFd>(port);
  line.event = reinterpret_cast<std::intptr_t>(event);
  line.tcp = false;
  line.lockedRate = address.lockedRate;
  if (line.lockedRate != 0) {
    DCB locked = found;
    locked.BaudRate = line.lockedRate;
    ::SetCommState(port, &locked);
  }
  return true;
}

DCB DcbFor(const DCB& found, std::uint8_t parameters, std::uint32_t lockedRate) {
  DCB d = found;
  d.DCBlength = sizeof d;
  LineFraming framing = FramingOf(parameters);
  d.BaudRate = lockedRate != 0 ? lockedRate : framing.rate;
  d.ByteSize = static_cast<BYTE>(framing.dataBits);
  d.StopBits = framing.stopBits == 2 ? TWOSTOPBITS : ONESTOPBIT;
  d.Parity = framing.parity == Parity::Odd ? ODDPARITY : framing.parity == Parity::Even ? EVENPARITY : NOPARITY;
  d.fBinary = TRUE;
  d.fParity = framing.parity != Parity::None;
  d.fOutxCtsFlow = FALSE;
  d.fOutxDsrFlow = FALSE;
  d.fDsrSensitivity = FALSE;
  d.fOutX = FALSE;
  d.fInX = FALSE;
  d.fErrorChar = FALSE;
  d.fNull = FALSE;
  d.fAbortOnError = FALSE;
  d.fTXContinueOnXoff = TRUE;
  if (d.fDtrControl == DTR_CONTROL_HANDSHAKE) d.fDtrControl = DTR_CONTROL_ENABLE;
  if (d.fRtsControl == RTS_CONTROL_HANDSHAKE || d.fRtsControl == RTS_CONTROL_TOGGLE) d.fRtsControl = RTS_CONTROL_ENABLE;
  return d;
}

void ApplyParameters(Line& line, std::uint8_t parameters) {
  if (line.tcp || line.fd == -1 || line.gone) return;
  HANDLE port = reinterpret_cast<HANDLE>(line.fd);
  DCB found{};
  found.DCBlength = sizeof found;
  if (::GetCommState(port, &found) == 0) return;
  DCB d = DcbFor(found, parameters, line.lockedRate);
  ::SetCommState(port, &d);
}

}  // namespace platform::fossil
