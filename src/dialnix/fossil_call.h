// Calls of the FOSSIL driver through the program's one register block.
#pragma once

#include <cstdint>

#include "common/fossil/fossil.h"

namespace dialnix {

using platform::fossil::Registers;

// Sets AH and DX (and AL for the second form) in the block and raises
// interrupt 14h; every other register keeps what the previous call left.
void CallFossil(Registers& regs, std::uint8_t function, std::uint16_t port);
void CallFossil(Registers& regs, std::uint8_t function, std::uint16_t port, std::uint8_t al);

// Clears the block, initialises the port (04h) and, when the driver gave
// its signature, sets 19200 bits per second, 8 data bits, no parity and one
// stop bit (00h with AL 03h). False when no driver answered.
bool InitialisePort(Registers& regs, std::uint16_t port);

}  // namespace dialnix
