// A small Hayes-style modem: command echo, AT commands, result codes,
// identification lines, S-registers and a settings listing.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace modemsim {

inline constexpr std::size_t kRegisterCount = 13;  // S0 to S12
inline constexpr std::size_t kLineMax = 255;

// The settings a profile keeps (ATZ loads the stored one, AT&W stores).
struct Profile {
  bool Echo = true;      // E
  bool Verbose = true;   // V: words, or digits, as result codes
  bool Quiet = false;    // Q: no result codes at all
  int B = 0;
  int L = 2;
  int M = 1;
  int X = 4;
  int C = 1;             // &C
  int D = 2;             // &D
  int K = 3;             // &K
  std::array<std::uint8_t, kRegisterCount> S = {0, 0, 43, 13, 10, 8, 2, 50, 2, 6, 14, 95, 50};
};

struct Modem {
  Profile Active;
  Profile Stored;
  std::string Typed;     // the command line so far
  std::string Last;      // the last command line run, for A/
};

// What the modem does with one received byte: `Echo` goes back at once;
// when a command line is complete, `Answer` follows (after the answer delay).
struct Reaction {
  std::string Echo;
  bool Complete = false;
  std::string Answer;
};

Reaction Receive(Modem& modem, std::uint8_t byte);

// Runs a whole command line (without its carriage return) and returns the
// answer: information text and the result code. A line that does not start
// with AT gets no answer.
std::string RunLine(Modem& modem, std::string_view line);

// The identification lines of ATIn; false for an n the modem does not know.
bool IdentificationLines(int n, std::vector<std::string>& lines);

// The AT&V listing.
std::vector<std::string> SettingsListing(const Modem& modem);

}  // namespace modemsim
