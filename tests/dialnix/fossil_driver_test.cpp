// The host's FOSSIL driver on pseudo-terminals and TCP.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/socket.h>

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "bytes/byte_writer.h"
#include "common/fossil/fossil.h"
#include "common/fossil/fossil_line.h"
#include "common/platform/program.h"
#include "dialnix/pty_pair.h"
#include "support/temp_dir.h"

namespace platform::fossil {
namespace {

using dialnix::testing::PtyPair;
using Clock = std::chrono::steady_clock;

Registers Call(Registers& r, std::uint8_t function, std::uint16_t port, std::uint8_t al = 0) {
  SetAH(r, function);
  SetAL(r, al);
  r.DX = port;
  Intr14(r);
  return r;
}

// Status calls until data is waiting (or two seconds have passed).
bool WaitForData(Registers& r, std::uint16_t port) {
  Clock::time_point until = Clock::now() + std::chrono::seconds(2);
  for (;;) {
    Call(r, kStatus, port);
    if ((AH(r) & kDataReady) != 0) return true;
    if (Clock::now() > until) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

// Every byte waiting on `port`, read one at a time until none is; `r`
// holds the last status.
std::string ReceiveAll(Registers& r, std::uint16_t port) {
  std::string got;
  for (;;) {
    Call(r, kStatus, port);
    if ((AH(r) & kDataReady) == 0) return got;
    Call(r, kReceive, port);
    got += static_cast<char>(AL(r));
  }
}

// The exclusive-use flag of a terminal, as the program holding `fd` sees it.
int ExclusiveFlag(int fd) {
  int exclusive = 0;
  ::ioctl(fd, TIOCGEXCL, &exclusive);
  return exclusive;
}

class HostDriverTest : public ::testing::Test {
 protected:
  std::string errors;
  void SetUp() override { CaptureErrors(&errors); }
  void TearDown() override {
    CloseAllLines();
    CaptureErrors(nullptr);
  }
};

// Port 0 on a pseudo-terminal that FOSSIL_COM1 names.
class PtyLineTest : public HostDriverTest {
 protected:
  PtyPair pty;
  testsupport::ScopedEnv env{"FOSSIL_COM1", pty.path};
  Registers r;
  // Port 0 initialised, then set raw at 19200 bits/s (0x03).
  void OpenRaw() {
    Call(r, kInitialise, 0);
    Call(r, kSetParameters, 0, 0x03);
  }
};

TEST_F(PtyLineTest, InitialiseGivesTheSignatureAndKeepsOtherRegisters) {
  r.CX = 0x1111;
  r.SI = 0x2222;
  r.ES = 0x3333;
  Call(r, kInitialise, 0);
  EXPECT_EQ(r.AX, kSignature);
  EXPECT_EQ(r.CX, 0x1111);
  EXPECT_EQ(r.SI, 0x2222);
  EXPECT_EQ(r.ES, 0x3333);
  EXPECT_EQ(errors, "");
}

TEST_F(HostDriverTest, LineThatCannotBeOpenedGivesNoSignatureAndOneLineWhy) {
  testsupport::TempDir dir;
  testsupport::WriteFile(dir / "plain.txt", "not a line");
  struct Case {
    std::string value;
    std::string says;
  } cases[] = {
      {(dir / "nothing").string(), "No such file or directory"},
      {(dir / "plain.txt").string(), "not a serial line or terminal"},
      {"tcp:localhost", "not of the form tcp:HOST:PORT"},
      {(dir / "nothing").string() + "@12345", "the rate 12345 is not one the host can set"},
  };
  for (const Case& c : cases) {
    errors.clear();
    testsupport::ScopedEnv env("FOSSIL_COM3", c.value);
    Registers r;
    Call(r, kInitialise, 2);
    EXPECT_NE(r.AX, kSignature) << c.value;
    EXPECT_EQ(errors, "FOSSIL port 2: line " + c.value + " (from FOSSIL_COM3): " + c.says + "\n");
  }
}

TEST_F(HostDriverTest, PortWithoutVariableIsTheHostsSerialLine) {
  testsupport::ScopedEnv env("FOSSIL_COM201", nullptr);
  Registers r;
  Call(r, kInitialise, 200);
  EXPECT_NE(r.AX, kSignature);
  EXPECT_EQ(errors, "FOSSIL port 200: line /dev/ttyS200 (FOSSIL_COM201 not set): No such file or directory\n");
}

TEST_F(PtyLineTest, LineHeldByAnotherProgramIsNotTaken) {
  int other = ::open(pty.path.c_str(), O_RDWR | O_NOCTTY);
  ASSERT_EQ(::flock(other, LOCK_EX | LOCK_NB), 0);
  Call(r, kInitialise, 0);
  EXPECT_NE(r.AX, kSignature);
  EXPECT_EQ(errors, "FOSSIL port 0: line " + pty.path + " (from FOSSIL_COM1): in use by another program\n");
  // It never wrote into the other program's session.
  EXPECT_EQ(pty.Take(50), "");
  ::close(other);
}

// A program that took the line in exclusive mode keeps it, even when this
// one runs with the privilege to open it anyway.
TEST_F(PtyLineTest, LineInExclusiveUseByAnotherProgramIsNotTaken) {
  int other = ::open(pty.path.c_str(), O_RDWR | O_NOCTTY);
  ASSERT_GE(other, 0);
  ASSERT_EQ(::ioctl(other, TIOCEXCL), 0);
  Call(r, kInitialise, 0);
  EXPECT_NE(r.AX, kSignature);
  EXPECT_EQ(errors, "FOSSIL port 0: line " + pty.path + " (from FOSSIL_COM1): in use by another program\n");
  Call(r, kTransmit, 0, 'x');
  EXPECT_EQ(pty.Take(50), "");
  EXPECT_EQ(ExclusiveFlag(other), 1);  // the other program's exclusive use stands
  ::ioctl(other, TIOCNXCL);
  ::close(other);
}

TEST_F(PtyLineTest, LineIsHeldExclusivelyUntilReleased) {
  Call(r, kInitialise, 0);
  ASSERT_EQ(r.AX, kSignature);
  int other = ::open(pty.path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
  if (other >= 0) {  // only a privileged test run can open it at all
    EXPECT_EQ(ExclusiveFlag(other), 1);
    EXPECT_NE(::flock(other, LOCK_EX | LOCK_NB), 0);
  }
  Call(r, kDeinitialise, 0);
  if (other < 0) other = ::open(pty.path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
  ASSERT_GE(other, 0);
  EXPECT_EQ(ExclusiveFlag(other), 0);
  EXPECT_EQ(::flock(other, LOCK_EX | LOCK_NB), 0);
  ::close(other);
}

TEST_F(PtyLineTest, SetParametersMakesTheLineRawAtTheSelectedRate) {
  OpenRaw();
  termios t = pty.Settings();
  EXPECT_EQ(cfgetospeed(&t), B19200);
  EXPECT_EQ(t.c_lflag & (ICANON | ECHO | ISIG), 0u);
  EXPECT_EQ(t.c_oflag & OPOST, 0u);
  EXPECT_EQ(t.c_iflag & (ICRNL | IXON), 0u);
  EXPECT_NE(t.c_cflag & CLOCAL, 0u);
  Call(r, kSetParameters, 0, 0xE3);
  t = pty.Settings();
  EXPECT_EQ(cfgetospeed(&t), B9600);
}

TEST(FossilSettings, ParameterByteGivesRateAndFraming) {
  struct Case {
    std::uint8_t al;
    speed_t speed;
    tcflag_t size;
    tcflag_t parity;  // PARENB and PARODD
    bool twoStops;
  } cases[] = {
      {0x03, B19200, CS8, 0, false},
      {0x23, B38400, CS8, 0, false},
      {0x43, B300, CS8, 0, false},
      {0x63, B600, CS8, 0, false},
      {0x83, B1200, CS8, 0, false},
      {0xA3, B2400, CS8, 0, false},
      {0xC3, B4800, CS8, 0, false},
      {0xE3, B9600, CS8, 0, false},
      {0x1A, B19200, CS7, PARENB, false},          // 7 data, even parity
      {0x0A, B19200, CS7, PARENB | PARODD, false}, // 7 data, odd parity
      {0x12, B19200, CS7, 0, false},               // parity code 10: none
      {0x07, B19200, CS8, 0, true},
      {0x00, B19200, CS5, 0, false},
      {0x01, B19200, CS6, 0, false},
  };
  termios found{};
  found.c_lflag = ICANON | ECHO;
  found.c_cflag = CRTSCTS | CS8;
  found.c_iflag = IXON;
  for (const Case& c : cases) {
    termios t = SettingsFor(found, c.al, 0);
    EXPECT_EQ(cfgetospeed(&t), c.speed) << int(c.al);
    EXPECT_EQ(cfgetispeed(&t), c.speed) << int(c.al);
    EXPECT_EQ(t.c_cflag & CSIZE, c.size) << int(c.al);
    EXPECT_EQ(t.c_cflag & (PARENB | PARODD), c.parity) << int(c.al);
    EXPECT_EQ((t.c_cflag & CSTOPB) != 0, c.twoStops) << int(c.al);
    EXPECT_EQ(t.c_cflag & CRTSCTS, 0u);
    EXPECT_EQ(t.c_iflag & IXON, 0u);
    EXPECT_EQ(t.c_lflag & (ICANON | ECHO), 0u);
    EXPECT_EQ(t.c_cc[VMIN], 1);
  }
  termios locked = SettingsFor(found, 0x43, B115200);
  EXPECT_EQ(cfgetospeed(&locked), B115200);
}

TEST_F(PtyLineTest, LockedRateStaysWhatever00hAsks) {
  testsupport::ScopedEnv locked("FOSSIL_COM1", pty.path + "@115200");
  Call(r, kInitialise, 0);
  ASSERT_EQ(r.AX, kSignature);
  termios t = pty.Settings();
  EXPECT_EQ(cfgetospeed(&t), B115200);
  Call(r, kSetParameters, 0, 0x43);
  t = pty.Settings();
  EXPECT_EQ(cfgetospeed(&t), B115200);
  EXPECT_EQ(t.c_lflag & ICANON, 0u);
}

TEST_F(PtyLineTest, SendsAndReceivesOneByteAtATime) {
  OpenRaw();
  Call(r, kTransmit, 0, 'A');
  EXPECT_EQ(pty.Take(50), "A");
  Call(r, kTransmit, 0, '\r');
  EXPECT_EQ(pty.Take(50), "\r");  // no translation on the way out

  Call(r, kStatus, 0);
  EXPECT_EQ(AH(r) & kDataReady, 0);
  EXPECT_NE(AL(r) & kAlwaysSet, 0);
  pty.Send(std::string("O\rK\x00", 4));
  ASSERT_TRUE(WaitForData(r, 0));
  std::this_thread::sleep_for(std::chrono::milliseconds(20));  // the rest of it
  EXPECT_EQ(ReceiveAll(r, 0), std::string("O\rK\x00", 4));
  EXPECT_EQ(AH(r) & kTimeout, 0);
}

TEST_F(PtyLineTest, ReleasePutsBackTheSettingsFound) {
  int side = ::open(pty.path.c_str(), O_RDWR | O_NOCTTY);
  termios before{};
  ::tcgetattr(side, &before);
  before.c_lflag |= ECHO | ICANON;
  cfsetospeed(&before, B1200);
  cfsetispeed(&before, B1200);
  ::tcsetattr(side, TCSANOW, &before);
  ::close(side);
  OpenRaw();
  Call(r, kDeinitialise, 0);
  termios after = pty.Settings();
  EXPECT_EQ(cfgetospeed(&after), B1200);
  EXPECT_NE(after.c_lflag & ICANON, 0u);
  EXPECT_NE(after.c_lflag & ECHO, 0u);
  // Released: the port answers as one not initialised.
  Call(r, kStatus, 0);
  EXPECT_EQ(r.AX, kTimeout << 8);
}

TEST_F(PtyLineTest, VanishedLineHandsOutWhatArrivedThenEndsWithoutWaiting) {
  OpenRaw();
  pty.Send("AB");
  ASSERT_TRUE(WaitForData(r, 0));  // the driver takes in what has arrived
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  Call(r, kStatus, 0);
  pty.CloseMaster();

  Clock::time_point start = Clock::now();
  EXPECT_EQ(ReceiveAll(r, 0), "AB");
  EXPECT_NE(AH(r) & kTimeout, 0);
  Call(r, kReceive, 0);  // would wait forever on a live line with nothing coming
  EXPECT_NE(AH(r) & kTimeout, 0);
  Call(r, kTransmit, 0, 'x');
  EXPECT_NE(AH(r) & kTimeout, 0);
  Call(r, kDeinitialise, 0);
  EXPECT_LT(Clock::now() - start, std::chrono::seconds(1));
}

TEST_F(HostDriverTest, PortNotInitialisedAnswersWithTimeout) {
  Registers r;
  for (std::uint8_t f : {kSetParameters, kTransmit, kReceive, kStatus}) {
    Call(r, f, 7, 'x');
    EXPECT_EQ(r.AX, kTimeout << 8) << int(f);
  }
  r.AX = 0x0512;
  Call(r, kDeinitialise, 7, 0x12);
  EXPECT_EQ(r.AX, 0x0512);
}

// A listening socket on the loopback, and the port it took.
struct Listener {
  int fd = -1;
  std::uint16_t port = 0;
  Listener() {
    fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
    ::listen(fd, 1);
    socklen_t size = sizeof a;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &size);
    port = ntohs(a.sin_port);
  }
  ~Listener() {
    if (fd >= 0) ::close(fd);
  }
};

TEST_F(HostDriverTest, TcpLineCarriesBytesBothWaysAndNoticesTheHangUp) {
  Listener listener;
  testsupport::ScopedEnv env("FOSSIL_COM2", "tcp:127.0.0.1:" + std::to_string(listener.port));
  Registers r;
  Call(r, kInitialise, 1);
  ASSERT_EQ(r.AX, kSignature) << errors;
  Call(r, kSetParameters, 1, 0x03);
  int peer = ::accept(listener.fd, nullptr, nullptr);
  ASSERT_GE(peer, 0);
  Call(r, kTransmit, 1, 'A');
  Call(r, kTransmit, 1, 'T');
  char buf[8] = {};
  std::size_t got = 0;
  while (got < 2) {
    ssize_t n = ::recv(peer, buf + got, sizeof buf - got, 0);
    ASSERT_GT(n, 0);
    got += static_cast<std::size_t>(n);
  }
  EXPECT_EQ(std::string(buf, got), "AT");
  ::send(peer, "OK", 2, 0);
  ::close(peer);
  ASSERT_TRUE(WaitForData(r, 1));
  EXPECT_EQ(ReceiveAll(r, 1), "OK");  // what came before the hang-up is kept
  EXPECT_NE(AH(r) & kTimeout, 0);
}

TEST_F(HostDriverTest, TcpLineNobodyListensOnIsRefused) {
  std::uint16_t port;
  {
    Listener gone;
    port = gone.port;
  }
  std::string value = "tcp:127.0.0.1:" + std::to_string(port);
  testsupport::ScopedEnv env("FOSSIL_COM1", value);
  Registers r;
  Call(r, kInitialise, 0);
  EXPECT_NE(r.AX, kSignature);
  EXPECT_EQ(errors, "FOSSIL port 0: line " + value + " (from FOSSIL_COM1): Connection refused\n");
}

}  // namespace
}  // namespace platform::fossil

namespace platform::fossil {
namespace {

TEST(FossilLineName, ValueGivesDeviceAndRateOrHostAndPort) {
  struct Case {
    const char* value;
    bool tcp;
    const char* device;
    std::uint32_t locked;
    const char* host;
    const char* port;
    const char* error;
  } cases[] = {
      {"/dev/ttyUSB0", false, "/dev/ttyUSB0", 0, "", "", ""},
      {"/dev/ttyUSB0@115200", false, "/dev/ttyUSB0", 115200, "", "", ""},
      {"/dev/ttyS1@2400", false, "/dev/ttyS1", 2400, "", "", ""},
      {"/dev/a@b@9600", false, "/dev/a@b", 9600, "", "", ""},
      {"/dev/ttyUSB0@fast", false, "/dev/ttyUSB0@fast", 0, "", "", ""},
      {"/dev/ttyUSB0@", false, "/dev/ttyUSB0@", 0, "", "", ""},
      {"/dev/ttyUSB0@12345", false, "/dev/ttyUSB0", 0, "", "", "the rate 12345 is not one the host can set"},
      {"/dev/x@9999999999", false, "/dev/x", 0, "", "", "the rate 9999999999 is not one the host can set"},
      {"tcp:localhost:2323", true, "", 0, "localhost", "2323", ""},
      {"tcp:[::1]:23", true, "", 0, "::1", "23", ""},
      {"tcp:::1:23", true, "", 0, "::1", "23", ""},
      {"tcp:modems.example.net:telnet", true, "", 0, "modems.example.net", "telnet", ""},
      {"tcp:localhost", true, "", 0, "", "", "not of the form tcp:HOST:PORT"},
      {"tcp::23", true, "", 0, "", "", "not of the form tcp:HOST:PORT"},
      {"tcp:host:", true, "", 0, "", "", "not of the form tcp:HOST:PORT"},
      {"TCP:host:23", false, "TCP:host:23", 0, "", "", ""},
  };
  for (const Case& c : cases) {
    LineAddress a = ParseLineName(c.value);
    EXPECT_EQ(a.tcp, c.tcp) << c.value;
    EXPECT_EQ(a.device, c.device) << c.value;
    EXPECT_EQ(a.lockedRate, c.locked) << c.value;
    EXPECT_EQ(a.host, c.host) << c.value;
    EXPECT_EQ(a.port, c.port) << c.value;
    EXPECT_EQ(a.error, c.error) << c.value;
  }
}

}  // namespace
}  // namespace platform::fossil
