// The settings of a COM port that a FOSSIL parameter byte asks for.
#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <cstdint>

namespace platform::fossil {

// The DCB a parameter byte makes of the one found: binary, the byte's
// framing, no flow control (RTS and DTR stay as found unless they were
// handshake lines, which become plain raised ones); a locked rate (not 0)
// takes the place of the byte's rate.
DCB DcbFor(const DCB& found, std::uint8_t parameters, std::uint32_t lockedRate);

// How reads on the port behave: each returns at once with what has come.
COMMTIMEOUTS ImmediateReads();

}  // namespace platform::fossil
