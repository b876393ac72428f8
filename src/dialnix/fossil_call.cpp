/*
 * Loads the caller's register block and raises the driver's interrupt, leaving the answer in that
 * same block for the caller to read.
 */
#include "dialnix/fossil_call.h"

namespace dialnix {

namespace fossil = platform::fossil;

void CallFossil(Registers& regs, std::uint8_t function, std::uint16_t port) {
  fossil::SetAH(regs, function);
  regs.DX = port;
  fossil::Intr14(regs);
}

void CallFossil(Registers& regs, std::uint8_t function, std::uint16_t port, std::uint8_t al) {
  fossil::SetAH(regs, function);
  fossil::SetAL(regs, al);
  regs.DX = port;
  fossil::Intr14(regs);
}

bool InitialisePort(Registers& regs, std::uint16_t port) {
  constexpr std::uint8_t k19200N81 = 0x03;
  regs = Registers{};  // BX 0: no break-flag address
  CallFossil(regs, fossil::kInitialise, port);
  // The signature is tested before the next call, because that call loads AH and AL over it.
  if (regs.AX != fossil::kSignature) return false;
  CallFossil(regs, fossil::kSetParameters, port, k19200N81);
  return true;
}

}  // namespace dialnix
