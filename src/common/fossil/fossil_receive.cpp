// The receive buffer the driver keeps for a line, and the line's send
// wait: the same on every host.
#include "common/fossil/fossil_line.h"

namespace platform::fossil {
namespace {

int g_sendWaitMs = kSendWaitMs;

}  // namespace

void SetSendWaitForTest(int milliseconds) { g_sendWaitMs = milliseconds > 0 ? milliseconds : kSendWaitMs; }

int SendWaitMs() { return g_sendWaitMs; }

bool DataWaiting(const Line& line) { return line.head < line.received.size(); }

std::size_t ReceiveRoom(Line& line) {
  if (line.head > 0 && line.head == line.received.size()) {
    line.received.clear();
    line.head = 0;
  }
  std::size_t held = line.received.size() - line.head;
  return held < kReceiveBufferSize ? kReceiveBufferSize - held : 0;
}

std::uint8_t NextByte(Line& line) {
  if (!DataWaiting(line)) return 0;
  return static_cast<std::uint8_t>(line.received[line.head++]);
}

}  // namespace platform::fossil
