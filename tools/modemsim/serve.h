// The simulated modem's line: the far end of a pseudo-terminal, or a TCP
// port that takes one connection at a time.
#pragma once

#include <cstdint>
#include <string>

#include "modemsim/hayes.h"

namespace modemsim {

struct Options {
  unsigned AnswerDelayMs = 0;  // between a command's carriage return and its answer
  bool Once = false;           // end when the first caller goes away
};

struct Endpoint {
  int fd = -1;                 // pseudo-terminal master, or listening socket
  bool tcp = false;
  std::string Name;            // what a program opens: the terminal path, or tcp:HOST:PORT
};

// A new pseudo-terminal in raw mode; Name is the path of its terminal side.
bool OpenPty(Endpoint& e, std::string& error);
// Listens on HOST:PORT (port 0: any free one); Name gives the port taken.
bool OpenTcp(Endpoint& e, const std::string& host, std::uint16_t port, std::string& error);
void CloseEndpoint(Endpoint& e);

// Plays the modem until `stopFd` becomes readable (or, with Once, until the
// first caller has gone). Every byte received is added to `heard` when it
// is given.
void Serve(Endpoint& e, Modem& modem, const Options& options, int stopFd, std::string* heard = nullptr);

}  // namespace modemsim
