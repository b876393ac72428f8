// Callmark's watch: one update after each change of the BBS's caller file,
// for a BBS whose exit batch cannot start Callmark (one in an emulator).
#pragma once

namespace lastcall {

// How long the caller file must stay unchanged before the update.
inline constexpr int kQuietMilliseconds = 1000;

// The run on "--watch #node bbsmode [/History]": ends with 0 on SIGINT or
// SIGTERM, with the usage and 1 on a bad command line.
[[noreturn]] void WatchMain();

}  // namespace lastcall
