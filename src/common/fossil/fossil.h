// The FOSSIL serial driver, reached as DOS programs reach it: a register
// block handed to software interrupt 14h.
#pragma once

#include <cstdint>
#include <functional>

namespace platform::fossil {

// The registers a program loads before the interrupt and reads back after.
struct Registers {
  std::uint16_t AX = 0;
  std::uint16_t BX = 0;
  std::uint16_t CX = 0;
  std::uint16_t DX = 0;
  std::uint16_t BP = 0;
  std::uint16_t SI = 0;
  std::uint16_t DI = 0;
  std::uint16_t DS = 0;
  std::uint16_t ES = 0;
  std::uint16_t Flags = 0;
};

inline std::uint8_t AH(const Registers& r) { return static_cast<std::uint8_t>(r.AX >> 8); }
inline std::uint8_t AL(const Registers& r) { return static_cast<std::uint8_t>(r.AX & 0xFF); }
inline void SetAH(Registers& r, std::uint8_t v) { r.AX = static_cast<std::uint16_t>((r.AX & 0x00FF) | (v << 8)); }
inline void SetAL(Registers& r, std::uint8_t v) { r.AX = static_cast<std::uint16_t>((r.AX & 0xFF00) | v); }

// Function numbers (AH) and the signature that function 04h returns in AX.
inline constexpr std::uint8_t kSetParameters = 0x00;
inline constexpr std::uint8_t kTransmit = 0x01;
inline constexpr std::uint8_t kReceive = 0x02;
inline constexpr std::uint8_t kStatus = 0x03;
inline constexpr std::uint8_t kInitialise = 0x04;
inline constexpr std::uint8_t kDeinitialise = 0x05;
inline constexpr std::uint16_t kSignature = 0x1954;

// Port status bits: AH of functions 00h and 03h (AH bit 7 also ends 01h
// and 02h when the line is gone), AL of 00h and 03h.
inline constexpr std::uint8_t kDataReady = 0x01;
inline constexpr std::uint8_t kTransmitterEmpty = 0x60;  // holding and shift registers
inline constexpr std::uint8_t kTimeout = 0x80;
inline constexpr std::uint8_t kAlwaysSet = 0x08;
inline constexpr std::uint8_t kCarrierDetect = 0x80;

// Raises interrupt 14h: the driver works on the block and leaves in it what
// it returns; a register it does not set keeps its value.
void Intr14(Registers& regs);

// A driver: the host's own (the default) or one a test puts in its place.
using Driver = std::function<void(Registers&)>;
// An empty driver puts the host's driver back.
void InstallDriver(Driver driver);

// The host's driver: serial lines, pseudo-terminals and tcp:HOST:PORT,
// chosen per port by FOSSIL_COM<port+1> (else the host's serial line of
// the port: /dev/ttyS<port>, on Windows COM<port+1>).
void HostDriver(Registers& regs);

// Gives up every line the host driver holds, as the end of the process
// does: exclusive use ends, the settings stay as the program left them.
void CloseAllLines();

}  // namespace platform::fossil
