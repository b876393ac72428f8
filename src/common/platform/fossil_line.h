// One host line behind a FOSSIL port: a serial device, a pseudo-terminal
// or a TCP connection, with the receive buffer the driver keeps for it.
#pragma once

#include <termios.h>

#include <cstddef>
#include <cstdint>
#include <string>

namespace platform::fossil {

struct Line {
  int fd = -1;
  bool tcp = false;
  bool gone = false;             // hung up, unplugged or closed by the far end
  bool haveSaved = false;        // the settings found at opening, put back on release
  termios saved{};
  speed_t lockedSpeed = 0;       // "@rate": function 00h leaves the rate alone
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

// Opens the line named `name` for exclusive use. False, with the reason in
// `why`, when it cannot be had.
bool OpenLine(const std::string& name, Line& line, std::string& why);

// The two kinds of line: a device path with an optional "@rate", and the
// part of "tcp:HOST:PORT" after "tcp:".
bool OpenTerminal(const std::string& device, Line& line, std::string& why);
bool OpenTcp(const std::string& address, Line& line, std::string& why);

// Raw mode with the rate and framing of a FOSSIL parameter byte (rate code
// in bits 7-5, parity in 4-3, stop bits in 2, data bits in 1-0).
void ApplyParameters(Line& line, std::uint8_t parameters);
// The settings a parameter byte makes of those found; a locked rate (not
// 0) takes the place of the byte's rate.
termios SettingsFor(const termios& found, std::uint8_t parameters, speed_t lockedSpeed);
// The termios rate for a rate code (0 gives 19200).
speed_t SpeedOfRateCode(unsigned code);

// Sends one byte, waiting while the host cannot take it. False when the
// line is gone or stays blocked.
bool SendByte(Line& line, std::uint8_t byte);

// Takes in what has arrived, without waiting. Notices a vanished line.
void TakeReceived(Line& line);
bool DataWaiting(const Line& line);
// Waits until a byte has arrived or the line is gone; true when one is there.
bool WaitForByte(Line& line);
std::uint8_t NextByte(Line& line);

bool CarrierDetected(const Line& line);

// Puts back the settings found at opening, gives up exclusive use, closes.
void CloseLine(Line& line);
// At the end of the process: gives up exclusive use and closes, leaving the
// line's settings as the program left them.
void DropLine(Line& line);

}  // namespace platform::fossil
