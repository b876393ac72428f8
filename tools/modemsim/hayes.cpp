/*
 * Turns received bytes into a modem's echo and answers, with no input or output of its own.
 * Receive gathers characters in the Modem's Typed until the carriage return register matches, then
 * passes the line to RunLine, which checks for AT and hands the rest to RunCommands. That loop
 * changes the active profile command by command, and Format builds the answer from the profile as
 * the line left it. What is remembered between bytes lives in the Modem that the caller passes in.
 */
#include "modemsim/hayes.h"

#include <cstdio>

#include "common/version.h"

namespace modemsim {
namespace {

// With Verbose off Format sends these numbers as digits, so they are part of what a calling
// program sees and must not be renumbered.
enum class Result { Ok = 0, Connect = 1, Ring = 2, NoCarrier = 3, Error = 4 };

std::string_view WordOf(Result r) {
  switch (r) {
    case Result::Ok: return "OK";
    case Result::Connect: return "CONNECT";
    case Result::Ring: return "RING";
    case Result::NoCarrier: return "NO CARRIER";
    case Result::Error: return "ERROR";
  }
  return "ERROR";
}

char Upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// The information text, then the result code, framed as the profile asks.
std::string Format(const Profile& p, const std::vector<std::string>& info, Result result) {
  // Line ends come from registers S3 and S4, so a line that sets either one is already answered
  // with the new characters.
  std::string cr(1, static_cast<char>(p.S[3]));
  std::string crlf = cr + static_cast<char>(p.S[4]);
  std::string out;
  if (!info.empty()) {
    if (p.Verbose) out += crlf;
    for (const std::string& line : info) out += line + crlf;
  }
  // Quiet holds back the result code but not the information text.
  if (p.Quiet) return out;
  // With the default registers ATI0 gives CR LF 28800 CR LF, then CR LF OK CR LF; with V0 it gives
  // 28800 CR LF, then 0 CR.
  if (p.Verbose)
    out += crlf + std::string(WordOf(result)) + crlf;
  else
    out += std::to_string(static_cast<int>(result)) + cr;
  return out;
}

// Reads the digits at `pos` (none: 0).
int NumberAt(std::string_view s, std::size_t& pos) {
  // Reading stops once the value reaches 1000, so n stays at or below 9999 and cannot overflow.
  // For 12345 it returns 1234 and leaves pos on the 5; the limits the commands set are lower, so
  // such a number is refused.
  int n = 0;
  while (pos < s.size() && s[pos] >= '0' && s[pos] <= '9' && n < 1000) n = n * 10 + (s[pos++] - '0');
  return n;
}

// NumberAt gives no negative values, so the upper limit is the whole check. A refused value leaves
// the field as it was.
bool SetIn(int& field, int value, int top) {
  if (value > top) return false;
  field = value;
  return true;
}

std::string Flags(const Profile& p) {
  char text[80];
  std::snprintf(text, sizeof text, "B%d E%d L%d M%d Q%d V%d X%d &C%d &D%d &K%d", p.B, p.Echo ? 1 : 0, p.L, p.M,
                p.Quiet ? 1 : 0, p.Verbose ? 1 : 0, p.X, p.C, p.D, p.K);
  return text;
}

void AddRegisters(const Profile& p, std::vector<std::string>& lines) {
  std::string row;
  for (std::size_t i = 0; i < kRegisterCount; ++i) {
    char cell[16];
    std::snprintf(cell, sizeof cell, "S%02zu:%03u", i, static_cast<unsigned>(p.S[i]));
    if (!row.empty()) row += ' ';
    row += cell;
    // A row closes after eight cells or at the last register, so 13 registers make a row of S00 to
    // S07 and a short one of S08 to S12.
    if (i % 8 == 7 || i + 1 == kRegisterCount) {
      lines.push_back(row);
      row.clear();
    }
  }
}

// Runs the commands after "AT".
std::string RunCommands(Modem& m, std::string_view body) {
  std::vector<std::string> info;
  Result result = Result::Ok;
  std::size_t pos = 0;
  // Commands take effect as they are read, and a later error does not undo them: ATE0X9 turns the
  // echo off, then answers ERROR because X stops at 4.
  bool ok = true;
  while (ok && pos < body.size()) {
    char c = Upper(body[pos++]);
    if (c == ' ') continue;
    // A reference, so a command that replaces the whole profile (&F or Z) applies to the rest of
    // the same line.
    Profile& p = m.Active;
    if (c == '&') {
      if (pos == body.size()) {
        ok = false;
        break;
      }
      char a = Upper(body[pos++]);
      int n = NumberAt(body, pos);
      switch (a) {
        case 'C': ok = SetIn(p.C, n, 1); break;
        case 'D': ok = SetIn(p.D, n, 3); break;
        case 'K': ok = SetIn(p.K, n, 4); break;
        // Resets the active profile alone; the stored one keeps its values, and a later Z brings
        // them back.
        case 'F': ok = n == 0; if (ok) p = Profile{}; break;
        case 'W': ok = n == 0; if (ok) m.Stored = p; break;
        case 'V': {
          ok = n == 0;
          std::vector<std::string> listing = SettingsListing(m);
          if (ok) info.insert(info.end(), listing.begin(), listing.end());
          break;
        }
        default: ok = false; break;
      }
      continue;
    }
    if (c == 'D' || c == 'A') {
      // There is no telephone line behind this modem.
      result = Result::NoCarrier;
      // Leaves the loop, so what follows, such as the number to dial, is not read as commands.
      // Information text gathered before it still goes out.
      break;
    }
    if (c == 'S') {
      std::size_t start = pos;
      int reg = NumberAt(body, pos);
      // A register needs a digit, a number up to 12 and something after it, so ATS, ATS13? and
      // ATS3 are all errors.
      if (pos == start || reg >= static_cast<int>(kRegisterCount) || pos == body.size()) {
        ok = false;
        break;
      }
      char op = body[pos++];
      if (op == '?') {
        char value[8];
        std::snprintf(value, sizeof value, "%03u", static_cast<unsigned>(p.S[static_cast<std::size_t>(reg)]));
        info.emplace_back(value);
      } else if (op == '=') {
        // No digits after the equals sign read as 0, so ATS0= clears the register.
        int v = NumberAt(body, pos);
        ok = v <= 255;
        if (ok) p.S[static_cast<std::size_t>(reg)] = static_cast<std::uint8_t>(v);
      } else {
        ok = false;
      }
      continue;
    }
    int n = NumberAt(body, pos);
    // SetIn works on int fields, so the three bool settings pass through this variable.
    int flag = 0;
    switch (c) {
      case 'E': ok = SetIn(flag, n, 1); if (ok) p.Echo = flag == 1; break;
      case 'V': ok = SetIn(flag, n, 1); if (ok) p.Verbose = flag == 1; break;
      case 'Q': ok = SetIn(flag, n, 1); if (ok) p.Quiet = flag == 1; break;
      case 'B': ok = SetIn(p.B, n, 1); break;
      case 'L': ok = SetIn(p.L, n, 3); break;
      case 'M': ok = SetIn(p.M, n, 3); break;
      case 'X': ok = SetIn(p.X, n, 4); break;
      case 'H': ok = n <= 1; break;
      case 'Z': ok = n == 0; if (ok) m.Active = m.Stored; break;
      case 'I': {
        std::vector<std::string> lines;
        ok = IdentificationLines(n, lines);
        info.insert(info.end(), lines.begin(), lines.end());
        break;
      }
      default: ok = false; break;
    }
  }
  // Information text from commands before the error is dropped.
  if (!ok) return Format(m.Active, {}, Result::Error);
  return Format(m.Active, info, result);
}

}  // namespace

bool IdentificationLines(int n, std::vector<std::string>& lines) {
  // A known n replaces the caller's lines; an unknown one leaves them untouched.
  switch (n) {
    case 0: lines = {"28800"}; return true;
    case 1: lines = {"0427"}; return true;
    case 2: lines = {}; return true;  // the memory test passes: only the result code
    case 3: lines = {"Sidecar Modem Simulator " SIDECAR_SHOWN_VERSION}; return true;
    case 4:
      lines = {"Hayes-style command set: E V Q B L M X H Z I S &C &D &K &F &W &V",
               "No telephone line attached: dialling and answering give NO CARRIER"};
      return true;
    default: return false;
  }
}

std::vector<std::string> SettingsListing(const Modem& m) {
  std::vector<std::string> lines = {"ACTIVE PROFILE:", Flags(m.Active)};
  AddRegisters(m.Active, lines);
  lines.emplace_back();
  lines.emplace_back("STORED PROFILE 0:");
  lines.push_back(Flags(m.Stored));
  AddRegisters(m.Stored, lines);
  return lines;
}

std::string RunLine(Modem& m, std::string_view line) {
  std::size_t start = 0;
  while (start < line.size() && line[start] == ' ') ++start;
  line = line.substr(start);
  if (line.size() < 2 || Upper(line[0]) != 'A' || Upper(line[1]) != 'T') return {};
  m.Last = std::string(line);
  return RunCommands(m, line.substr(2));
}

Reaction Receive(Modem& m, std::uint8_t byte) {
  Reaction r;
  const Profile& p = m.Active;
  // Decided before the line runs, so the carriage return that ends ATE0 is still echoed.
  if (p.Echo) r.Echo.assign(1, static_cast<char>(byte));
  // S3 and S5 are compared before the control filter below, because their defaults, 13 and 8,
  // would be thrown away there.
  if (byte == p.S[3]) {
    std::string line = m.Typed;
    m.Typed.clear();
    r.Complete = true;
    r.Answer = RunLine(m, line);
    return r;
  }
  if (byte == p.S[5]) {
    if (!m.Typed.empty()) m.Typed.pop_back();
    return r;
  }
  if (byte < 0x20 || byte == 0x7F) return r;  // other controls are not part of a command
  // Characters past the 255th are dropped, though the echo still shows them; the carriage return
  // then runs the first 255.
  if (m.Typed.size() < kLineMax) m.Typed += static_cast<char>(byte);
  // A/ runs the last command line again, without a carriage return.
  if (m.Typed.size() == 2 && Upper(m.Typed[0]) == 'A' && m.Typed[1] == '/') {
    // Emptied here, so a carriage return typed after A/ meets an empty line and gets no answer.
    m.Typed.clear();
    r.Complete = true;
    r.Answer = m.Last.empty() ? std::string() : RunLine(m, m.Last);
  }
  return r;
}

}  // namespace modemsim
