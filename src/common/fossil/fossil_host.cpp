// The host's FOSSIL driver: functions 00h to 05h on the lines of the host.
#include <map>
#include <string>

#include "common/platform/cp437.h"
#include "common/platform/error_line.h"
#include "common/fossil/fossil.h"
#include "common/fossil/fossil_line.h"
#include "common/fossil/fossil_stop.h"

namespace platform::fossil {
namespace {

// FOSSIL revision 5; the highest function this driver offers.
constexpr std::uint16_t kRevisionAndTop = 0x0505;

// The lines held, by FOSSIL port. When the process ends, lines that were
// never released are given up, so that exclusive use does not outlast it.
struct LineTable {
  std::map<std::uint16_t, Line> lines;
  ~LineTable() {
    for (auto& [port, line] : lines) DropLine(line);
  }
};

LineTable& Table() {
  static LineTable table;
  return table;
}

Line* Held(std::uint16_t port) {
  auto it = Table().lines.find(port);
  return it == Table().lines.end() ? nullptr : &it->second;
}

std::uint16_t StatusOf(Line& line) {
  TakeReceived(line);
  std::uint8_t ah = line.gone ? kTimeout : kTransmitterEmpty;
  if (DataWaiting(line)) ah |= kDataReady;
  std::uint8_t al = kAlwaysSet;
  if (CarrierDetected(line)) al |= kCarrierDetect;
  return static_cast<std::uint16_t>((ah << 8) | al);
}

void Initialise(Registers& regs) {
  std::uint16_t port = regs.DX;
  // Initialising a port again starts it afresh on the line named now.
  if (Line* old = Held(port)) {
    CloseLine(*old);
    Table().lines.erase(port);
  }
  std::string name = LineNameOf(port);
  Line line;
  std::string why;
  if (!OpenLine(name, line, why)) {
    ErrorLine("FOSSIL port " + std::to_string(port) + ": line " + Utf8ToCp437(name) + " (" + LineOriginOf(port) +
              "): " + Utf8ToCp437(why));
    if (Table().lines.empty()) ReleaseStop();
    return;  // AX keeps 04xxh: no signature
  }
  Table().lines.emplace(port, std::move(line));
  // While a line is held, a stop signal ends the waits instead of the
  // process, so that the program can release it.
  CatchStop();
  regs.AX = kSignature;
  regs.BX = kRevisionAndTop;
}

}  // namespace

void HostDriver(Registers& regs) {
  std::uint8_t function = AH(regs);
  if (function == kInitialise) {
    Initialise(regs);
    return;
  }
  Line* line = Held(regs.DX);
  if (line == nullptr) {
    // A port that was not initialised answers as a port that times out.
    if (function <= kStatus) regs.AX = static_cast<std::uint16_t>(kTimeout << 8);
    return;
  }
  switch (function) {
    case kSetParameters:
      ApplyParameters(*line, AL(regs));
      regs.AX = StatusOf(*line);
      break;
    case kTransmit: {
      bool wasStuck = line->stuck;
      bool sent = SendByte(*line, AL(regs));
      if (line->stuck && !wasStuck)
        ErrorLine("FOSSIL port " + std::to_string(regs.DX) + ": line " + Utf8ToCp437(LineNameOf(regs.DX)) +
                  " takes no output; nothing more is sent to it");
      std::uint16_t status = StatusOf(*line);
      if (!sent) status |= kTimeout << 8;
      regs.AX = status;
      break;
    }
    case kReceive:
      if (WaitForByte(*line))
        regs.AX = NextByte(*line);
      else
        regs.AX = static_cast<std::uint16_t>(kTimeout << 8);
      break;
    case kStatus:
      regs.AX = StatusOf(*line);
      break;
    case kDeinitialise:
      CloseLine(*line);
      Table().lines.erase(regs.DX);
      if (Table().lines.empty()) ReleaseStop();
      break;
    default:
      break;  // functions this driver does not offer leave the registers alone
  }
}

void CloseAllLines() {
  for (auto& [port, line] : Table().lines) DropLine(line);
  Table().lines.clear();
  ReleaseStop();
}

}  // namespace platform::fossil
