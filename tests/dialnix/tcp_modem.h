// The simulated modem on a loopback TCP port of the test's own, answering
// on a thread: where the simulator's own serving loop does not build (on
// Windows), its Hayes part answers here.
#pragma once

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

#include "dialnix/loopback.h"
#include "modemsim/hayes.h"

namespace dialnix::testing {

struct TcpModem {
  Listener listener;
  modemsim::Modem modem;
  unsigned answerDelayMs = 0;
  std::string heard;  // every byte it received; read after Stop
  std::atomic<bool> stop = false;
  std::thread thread;

  TcpModem(unsigned delayMs, bool echo) : answerDelayMs(delayMs) {
    modem.Active.Echo = modem.Stored.Echo = echo;
    thread = std::thread([this] { Serve(); });
  }
  ~TcpModem() { Stop(); }
  TcpModem(const TcpModem&) = delete;
  TcpModem& operator=(const TcpModem&) = delete;

  void Stop() {
    stop = true;
    if (thread.joinable()) thread.join();
  }

  // One caller at a time, as the simulator takes them.
  void Serve() {
    while (!stop) {
      Socket caller = listener.Accept(20);
      if (caller == kNoSocket) continue;
      while (!stop) {
        if (!Readable(caller, 20)) continue;
        char buf[512];
        int got = static_cast<int>(::recv(caller, buf, sizeof buf, 0));
        if (got <= 0) break;  // the caller hung up
        heard.append(buf, static_cast<std::size_t>(got));
        for (int i = 0; i < got; ++i) {
          modemsim::Reaction r = modemsim::Receive(modem, static_cast<std::uint8_t>(buf[i]));
          SendAll(caller, r.Echo);
          if (!r.Complete || r.Answer.empty()) continue;
          auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(answerDelayMs);
          while (!stop && std::chrono::steady_clock::now() < until) std::this_thread::sleep_for(std::chrono::milliseconds(5));
          SendAll(caller, r.Answer);
        }
      }
      CloseSocket(caller);
    }
  }
};

}  // namespace dialnix::testing
