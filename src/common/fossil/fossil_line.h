// One host line behind a FOSSIL port: a serial device, a pseudo-terminal
// or a TCP connection (on Windows a COM port or a TCP connection), with
// the receive buffer the driver keeps for it.
#pragma once

#ifndef _WIN32
#include <termios.h>
#endif

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace platform::fossil {

#ifdef _WIN32
// A COM port's HANDLE or a SOCKET, kept as an integer.
using LineFd = std::intptr_t;
#else
using LineFd = int;
#endif

struct Line {
  LineFd fd = -1;                // -1 when closed
  bool tcp = false;
  bool gone = false;             // hung up, unplugged or closed by the far end
  bool stuck = false;            // took no byte for the send wait: nothing more is sent
  bool haveSaved = false;        // the settings found at opening, put back on release
#ifdef _WIN32
  std::intptr_t event = 0;                       // the socket's network event, or the port's overlapped one
  std::array<unsigned char, 28> savedState{};    // the port's DCB as found
  std::array<unsigned char, 20> savedTimeouts{};  // its COMMTIMEOUTS as found
  std::uint32_t lockedRate = 0;                  // "@rate" in bits per second: function 00h leaves the rate alone
#else
  termios saved{};
  speed_t lockedSpeed = 0;       // "@rate": function 00h leaves the rate alone
#endif
  std::string received;          // taken from the host, not yet handed out
  std::size_t head = 0;          // next byte of `received` to hand out
};

// How much the driver takes in ahead of the program; the rest waits in the
// host's own buffers.
inline constexpr std::size_t kReceiveBufferSize = 64 * 1024;

// The host line of FOSSIL port `port` as the environment names it, and the
// text that says where the name came from (for messages).
std::string LineNameOf(std::uint16_t port);
std::string LineOriginOf(std::uint16_t port);

// The host's side of those: a variable's value (UTF-8) when it is set and
// not empty, and the line a port is without one.
std::optional<std::string> HostVariable(const std::string& name);
std::string DefaultLineName(std::uint16_t port);

// What a line name (a FOSSIL_COMn value) stands for: a device with an
// optional "@rate", or "tcp:HOST:PORT" (HOST may be an IPv6 address in
// brackets).
struct LineAddress {
  bool tcp = false;
  std::string device;           // without "@rate"
  std::uint32_t lockedRate = 0;  // the "@rate" in bits per second; 0 when there is none
  std::string host;             // tcp, brackets taken off
  std::string port;
  std::string error;            // why the name cannot be used; empty when it can
};
LineAddress ParseLineName(std::string_view name);

// Whether the host's serial lines can be set to `rate` bits per second.
bool HostSetsRate(std::uint32_t rate);

// Opens the line named `name` for exclusive use. False, with the reason in
// `why`, when it cannot be had.
bool OpenLine(const std::string& name, Line& line, std::string& why);

// The two kinds of line, from a parsed name.
bool OpenTerminal(const LineAddress& address, Line& line, std::string& why);
bool OpenTcp(const LineAddress& address, Line& line, std::string& why);

// A FOSSIL parameter byte: rate code in bits 7-5, parity in 4-3, stop bits
// in 2, data bits in 1-0.
enum class Parity { None, Odd, Even };
struct LineFraming {
  std::uint32_t rate = 19200;  // bits per second, from the rate code
  unsigned dataBits = 8;
  Parity parity = Parity::None;
  unsigned stopBits = 1;
};
LineFraming FramingOf(std::uint8_t parameters);
// The rate of a rate code (0 gives 19200).
std::uint32_t RateOfCode(unsigned code);

// Raw mode with the rate and framing of a parameter byte; a locked rate
// stays.
void ApplyParameters(Line& line, std::uint8_t parameters);
#ifndef _WIN32
// The settings a parameter byte makes of those found; a locked rate (not
// 0) takes the place of the byte's rate.
termios SettingsFor(const termios& found, std::uint8_t parameters, speed_t lockedSpeed);
// The termios rate for a rate code (0 gives 19200).
speed_t SpeedOfRateCode(unsigned code);
#endif

// How long a line may take no byte before it counts as stuck.
inline constexpr int kSendWaitMs = 10000;
// Tests: a shorter wait, or back to the usual one (0).
void SetSendWaitForTest(int milliseconds);
int SendWaitMs();

// Sends one byte, waiting while the host cannot take it. False when the
// line is gone, is stuck or becomes so (one wait per line: a stuck line
// takes nothing more until it is released), or a stop came.
bool SendByte(Line& line, std::uint8_t byte);

// Takes in what has arrived, without waiting. Notices a vanished line.
void TakeReceived(Line& line);
bool DataWaiting(const Line& line);
// Room left in the receive buffer, once the bytes handed out are dropped.
std::size_t ReceiveRoom(Line& line);
// Waits until a byte has arrived, the line is gone or a stop came; true
// when a byte is there.
bool WaitForByte(Line& line);
std::uint8_t NextByte(Line& line);

bool CarrierDetected(const Line& line);

// Puts back the settings found at opening, gives up exclusive use, closes.
// DTR stays as it is, as a FOSSIL driver leaves it: hang-up on close is
// cleared first.
void CloseLine(Line& line);
// At the end of the process: gives up exclusive use and closes, leaving the
// line's settings as the program left them (hang-up on close cleared).
void DropLine(Line& line);

}  // namespace platform::fossil
