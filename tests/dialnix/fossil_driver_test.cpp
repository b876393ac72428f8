// The host's FOSSIL driver on pseudo-terminals and TCP (on Windows on COM
// ports and TCP).
#ifndef _WIN32
#include <sys/file.h>
#include <sys/ioctl.h>
#endif

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "bytes/byte_writer.h"
#include "common/fossil/fossil.h"
#include "common/fossil/fossil_line.h"
#include "common/platform/program.h"
#include "dialnix/loopback.h"
#include "support/temp_dir.h"
#ifdef _WIN32
#include "common/fossil/win32/comm_state.h"
#else
#include "dialnix/pty_pair.h"
#endif

namespace platform::fossil {
namespace {

using Clock = std::chrono::steady_clock;

#ifdef _WIN32
const std::string kNotALine = "not a serial line";
// On Windows a folder is reported in the same words as a plain file.
const std::string kFolder = kNotALine;
// FOSSIL ports count from zero and COM names from one, so port 200 is COM201.
const std::string kPort200 = "COM201";
#else
const std::string kNotALine = "not a serial line or terminal";
const std::string kFolder = "Is a directory";
// ttyS names count from zero as FOSSIL ports do, so the number stays 200.
const std::string kPort200 = "/dev/ttyS200";
#endif

// Makes one driver call as a DOS program would: function in AH, argument in AL, port in DX. `r` is
// changed in place, and AX is overwritten by each call, so a result in AH or AL has to be read
// before the next one.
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
    // The status is tested before the deadline, so a byte that is already there is found however
    // late the call comes. On success `r` still holds that status.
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
    // Status is asked before each receive because a receive on a live line with nothing waiting
    // would block. The loop leaves through a status call, so callers can test the timeout bit in
    // `r` afterwards.
    Call(r, kStatus, port);
    if ((AH(r) & kDataReady) == 0) return got;
    Call(r, kReceive, port);
    got += static_cast<char>(AL(r));
  }
}

// The driver keeps its open lines outside any one test, so the fixture closes them all after each
// test and collects the driver's messages in `errors` meanwhile.
class HostDriverTest : public ::testing::Test {
 protected:
  std::string errors;
  void SetUp() override { CaptureErrors(&errors); }
  void TearDown() override {
    // Lines are closed while `errors` is still the target. The driver is then detached from it,
    // since it was given a pointer to a member that dies with the fixture.
    CloseAllLines();
    CaptureErrors(nullptr);
  }
};

TEST_F(HostDriverTest, LineThatCannotBeOpenedGivesNoSignatureAndOneLineWhy) {
  testsupport::TempDir dir;
  testsupport::WriteFile(dir / "plain.txt", "not a line");
  struct Case {
    std::string value;
    std::string says;
  } cases[] = {
      {(dir / "nothing").string(), "No such file or directory"},
      {(dir / "plain.txt").string(), kNotALine},
      {dir.path.string(), kFolder},
      {"tcp:localhost", "not of the form tcp:HOST:PORT"},
      {(dir / "nothing").string() + "@12345", "the rate 12345 is not one the host can set"},
  };
  for (const Case& c : cases) {
    // Messages are appended to `errors`, so it is emptied for each case to compare exactly one
    // line.
    errors.clear();
    testsupport::ScopedEnv env("FOSSIL_COM3", c.value);
    Registers r;
    Call(r, kInitialise, 2);
    EXPECT_NE(r.AX, kSignature) << c.value;
    // Port 2 is named by FOSSIL_COM3. In the case ending in @12345 the device does not exist
    // either, yet the message is about the rate: the value is judged before anything is opened.
    EXPECT_EQ(errors, "FOSSIL port 2: line " + c.value + " (from FOSSIL_COM3): " + c.says + "\n");
  }
}

TEST_F(HostDriverTest, PortWithoutVariableIsTheHostsSerialLine) {
  // A null value removes the variable for the length of the test, so one set on the host cannot
  // change the outcome.
  testsupport::ScopedEnv env("FOSSIL_COM201", nullptr);
  Registers r;
  Call(r, kInitialise, 200);
  EXPECT_NE(r.AX, kSignature);
  EXPECT_EQ(errors, "FOSSIL port 200: line " + kPort200 + " (FOSSIL_COM201 not set): No such file or directory\n");
}

TEST_F(HostDriverTest, PortNotInitialisedAnswersWithTimeout) {
  Registers r;
  // The 'x' passed in AL must be gone afterwards: the whole of AX is compared, with the timeout
  // bit in AH and zero in AL.
  for (std::uint8_t f : {kSetParameters, kTransmit, kReceive, kStatus}) {
    Call(r, f, 7, 'x');
    EXPECT_EQ(r.AX, kTimeout << 8) << int(f);
  }
  r.AX = 0x0512;
  Call(r, kDeinitialise, 7, 0x12);
  // Call loads AX with function 05h and 0x12. Finding 0x0512 again shows that releasing a port
  // that was never initialised leaves AX as it was.
  EXPECT_EQ(r.AX, 0x0512);
}

TEST_F(HostDriverTest, TcpLineCarriesBytesBothWaysAndNoticesTheHangUp) {
  // The listener has to exist before the port is initialised, because that call makes the
  // connection. Accept can come later, as the system completes the connection in the listener's
  // queue.
  dialnix::testing::Listener listener;
  testsupport::ScopedEnv env("FOSSIL_COM2", listener.Name());
  Registers r;
  Call(r, kInitialise, 1);
  ASSERT_EQ(r.AX, kSignature) << errors;
  Call(r, kSetParameters, 1, 0x03);
  dialnix::testing::Socket peer = listener.Accept();
  ASSERT_NE(peer, dialnix::testing::kNoSocket);
  Call(r, kTransmit, 1, 'A');
  Call(r, kTransmit, 1, 'T');
  char buf[8] = {};
  std::size_t got = 0;
  // TCP keeps no boundaries between sends, so the two bytes may come together or apart. The loop
  // reads until it has both, and the assertion ends it if the connection closes or fails.
  while (got < 2) {
    int n = static_cast<int>(::recv(peer, buf + got, static_cast<int>(sizeof buf - got), 0));
    ASSERT_GT(n, 0);
    got += static_cast<std::size_t>(n);
  }
  EXPECT_EQ(std::string(buf, got), "AT");
  dialnix::testing::SendAll(peer, "OK");
  // The peer hangs up before the driver has been asked for anything, so the two bytes and the end
  // of the connection are both pending when reading starts.
  dialnix::testing::CloseSocket(peer);
  ASSERT_TRUE(WaitForData(r, 1));
  EXPECT_EQ(ReceiveAll(r, 1), "OK");  // what came before the hang-up is kept
  // This is the status that ended ReceiveAll: no data left, and the timeout bit set because the
  // peer is gone.
  EXPECT_NE(AH(r) & kTimeout, 0);
}

TEST_F(HostDriverTest, TcpLineNobodyListensOnIsRefused) {
  std::uint16_t port;
  {
    // Listening briefly finds a port number that was free. Once the block ends and the listener is
    // closed, a connection to that number is refused.
    dialnix::testing::Listener gone;
    port = gone.port;
  }
  std::string value = "tcp:127.0.0.1:" + std::to_string(port);
  testsupport::ScopedEnv env("FOSSIL_COM1", value);
  Registers r;
  Call(r, kInitialise, 0);
  EXPECT_NE(r.AX, kSignature);
  EXPECT_EQ(errors, "FOSSIL port 0: line " + value + " (from FOSSIL_COM1): Connection refused\n");
}

TEST(FossilLineName, ValueGivesDeviceAndRateOrHostAndPort) {
  // A rate is split off at the last @ and only if digits follow: "/dev/a@b@9600" gives "/dev/a@b"
  // and 9600, while "@fast" and a bare "@" stay in the device name. For TCP the last colon parts
  // host from port, so "tcp:::1:23" gives "::1" and "23", and brackets around a host are dropped.
  // The prefix is matched in lower case only.
  struct Case {
    const char* value;
    bool tcp;
    const char* device;
    // Zero means that no rate is locked. It is also the result for a refused rate, as with
    // 9999999999, which is too large for 32 bits and must not wrap round to some other number.
    std::uint32_t locked;
    const char* host;
    const char* port;
    // Empty when the value is well formed. A malformed TCP value still counts as TCP but leaves
    // host and port empty.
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

TEST(FossilFraming, ParameterByteGivesRateAndFraming) {
  struct Case {
    // Bits 7 to 5 select the rate, 4 and 3 the parity, 2 the stop bits, and 1 and 0 the data bits,
    // counted from five. 0x1A is 000 11 0 10: 19200, even parity, one stop bit, seven data bits.
    // Parity code 01 is odd, and both 00 and 10 mean none, which is why 0x12 is listed.
    std::uint8_t al;
    std::uint32_t rate;
    unsigned dataBits;
    Parity parity;
    unsigned stopBits;
  } cases[] = {
      {0x03, 19200, 8, Parity::None, 1}, {0x23, 38400, 8, Parity::None, 1}, {0x43, 300, 8, Parity::None, 1},
      {0x63, 600, 8, Parity::None, 1},   {0x83, 1200, 8, Parity::None, 1},  {0xA3, 2400, 8, Parity::None, 1},
      {0xC3, 4800, 8, Parity::None, 1},  {0xE3, 9600, 8, Parity::None, 1},  {0x1A, 19200, 7, Parity::Even, 1},
      {0x0A, 19200, 7, Parity::Odd, 1},  {0x12, 19200, 7, Parity::None, 1}, {0x07, 19200, 8, Parity::None, 2},
      {0x00, 19200, 5, Parity::None, 1}, {0x01, 19200, 6, Parity::None, 1},
  };
  for (const Case& c : cases) {
    LineFraming f = FramingOf(c.al);
    // The cast makes a failure print the byte as a number; a std::uint8_t would be printed as a
    // character.
    EXPECT_EQ(f.rate, c.rate) << int(c.al);
    EXPECT_EQ(f.dataBits, c.dataBits) << int(c.al);
    EXPECT_EQ(f.parity, c.parity) << int(c.al);
    EXPECT_EQ(f.stopBits, c.stopBits) << int(c.al);
  }
}

#ifdef _WIN32

// Windows has no pseudo-terminals: the tests of the driver on them skip.
constexpr const char* kNoPty = "needs pseudo-terminals, which Windows does not have";
// These are plain tests without the fixture, under the names used on other hosts, so both report
// the same list of tests.
TEST(PtyLineTest, InitialiseGivesTheSignatureAndKeepsOtherRegisters) { GTEST_SKIP() << kNoPty; }
TEST(PtyLineTest, LineHeldByAnotherProgramIsNotTaken) { GTEST_SKIP() << kNoPty; }
TEST(PtyLineTest, LineInExclusiveUseByAnotherProgramIsNotTaken) { GTEST_SKIP() << kNoPty; }
TEST(PtyLineTest, LineIsHeldExclusivelyUntilReleased) { GTEST_SKIP() << kNoPty; }
TEST(PtyLineTest, SetParametersMakesTheLineRawAtTheSelectedRate) { GTEST_SKIP() << kNoPty; }
TEST(PtyLineTest, LockedRateStaysWhatever00hAsks) { GTEST_SKIP() << kNoPty; }
TEST(PtyLineTest, SendsAndReceivesOneByteAtATime) { GTEST_SKIP() << kNoPty; }
TEST(PtyLineTest, ReleasePutsBackTheSettingsFound) { GTEST_SKIP() << kNoPty; }
TEST(PtyLineTest, VanishedLineHandsOutWhatArrivedThenEndsWithoutWaiting) { GTEST_SKIP() << kNoPty; }

// A COM port's DCB from a parameter byte: the byte's framing, binary, no
// flow control; the handshake lines that were on become plain raised ones.
TEST(FossilComState, ParameterByteGivesTheDcb) {
  // The settings found have flow control, null stripping and handshaking switched on, so each
  // check below proves that DcbFor changed something and did not merely leave a zero.
  DCB found{};
  found.DCBlength = sizeof found;
  found.BaudRate = 2400;
  found.fOutxCtsFlow = TRUE;
  found.fOutxDsrFlow = TRUE;
  found.fOutX = TRUE;
  found.fInX = TRUE;
  found.fNull = TRUE;
  found.fDtrControl = DTR_CONTROL_HANDSHAKE;
  found.fRtsControl = RTS_CONTROL_HANDSHAKE;
  struct Case {
    std::uint8_t al;
    // Zero takes the rate from the byte. In the case of 0x43 with 115200 the byte asks for 300,
    // but the locked rate wins, while the framing still comes from the byte.
    std::uint32_t locked;
    DWORD rate;
    BYTE size;
    BYTE parity;
    BYTE stops;
  } cases[] = {
      {0x03, 0, 19200, 8, NOPARITY, ONESTOPBIT},     {0xE3, 0, 9600, 8, NOPARITY, ONESTOPBIT},
      {0x1A, 0, 19200, 7, EVENPARITY, ONESTOPBIT},   {0x0A, 0, 19200, 7, ODDPARITY, ONESTOPBIT},
      {0x07, 0, 19200, 8, NOPARITY, TWOSTOPBITS},    {0x43, 115200, 115200, 8, NOPARITY, ONESTOPBIT},
  };
  for (const Case& c : cases) {
    DCB d = DcbFor(found, c.al, c.locked);
    EXPECT_EQ(d.BaudRate, c.rate) << int(c.al);
    EXPECT_EQ(d.ByteSize, c.size) << int(c.al);
    EXPECT_EQ(d.Parity, c.parity) << int(c.al);
    EXPECT_EQ(d.StopBits, c.stops) << int(c.al);
    // Parity checking is to be on exactly when the byte selects a parity.
    EXPECT_EQ(d.fParity != 0, c.parity != NOPARITY) << int(c.al);
    EXPECT_TRUE(d.fBinary) << int(c.al);
    EXPECT_FALSE(d.fOutxCtsFlow || d.fOutxDsrFlow || d.fOutX || d.fInX || d.fNull) << int(c.al);
    EXPECT_EQ(d.fDtrControl, static_cast<DWORD>(DTR_CONTROL_ENABLE)) << int(c.al);
    EXPECT_EQ(d.fRtsControl, static_cast<DWORD>(RTS_CONTROL_ENABLE)) << int(c.al);
  }
  // Lines that were simply held keep what they were.
  found.fDtrControl = DTR_CONTROL_DISABLE;
  found.fRtsControl = RTS_CONTROL_DISABLE;
  DCB kept = DcbFor(found, 0x03, 0);
  EXPECT_EQ(kept.fDtrControl, static_cast<DWORD>(DTR_CONTROL_DISABLE));
  EXPECT_EQ(kept.fRtsControl, static_cast<DWORD>(RTS_CONTROL_DISABLE));
}

#else

using dialnix::testing::PtyPair;

// The exclusive-use flag of a terminal, as the program holding `fd` sees it.
int ExclusiveFlag(int fd) {
  // Stays 0 if the request fails, so a failure reads as not exclusive.
  int exclusive = 0;
  ::ioctl(fd, TIOCGEXCL, &exclusive);
  return exclusive;
}

// Port 0 on a pseudo-terminal that FOSSIL_COM1 names.
class PtyLineTest : public HostDriverTest {
 protected:
  // `pty` has to be declared before `env`, whose initialiser reads its path. TearDown closes the
  // driver's lines before either member is destroyed.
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
  // Call itself writes only AX and DX, so a change in these three registers could come only from
  // the driver.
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

TEST_F(PtyLineTest, LineHeldByAnotherProgramIsNotTaken) {
  int other = ::open(pty.path.c_str(), O_RDWR | O_NOCTTY);
  // The lock belongs to this opening of the terminal, so it stands against the driver's opening
  // even within one process.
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
  // Exclusive mode makes later openings fail for ordinary users, but a privileged process can
  // still open the line. The driver therefore has to notice the flag itself to give the same
  // answer in both cases.
  ASSERT_EQ(::ioctl(other, TIOCEXCL), 0);
  Call(r, kInitialise, 0);
  EXPECT_NE(r.AX, kSignature);
  EXPECT_EQ(errors, "FOSSIL port 0: line " + pty.path + " (from FOSSIL_COM1): in use by another program\n");
  // A refused port stays closed, so a byte sent to it must not reach the line.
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
    // The driver holds the line in two ways, by the exclusive flag and by a lock. The lock also
    // stops a privileged program that asks for it.
    EXPECT_NE(::flock(other, LOCK_EX | LOCK_NB), 0);
  }
  Call(r, kDeinitialise, 0);
  // An ordinary user's first attempt was refused, so it is repeated now that the line is released.
  // A privileged run goes on with the descriptor it already has.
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
  // Each of these would spoil a modem line: ICANON holds input back until a line ends, ECHO sends
  // the modem's answer back to it, and ISIG turns bytes such as 0x03 into signals.
  EXPECT_EQ(t.c_lflag & (ICANON | ECHO | ISIG), 0u);
  EXPECT_EQ(t.c_oflag & OPOST, 0u);
  // ICRNL would turn received carriage returns into newlines, and IXON would swallow the bytes
  // 0x11 and 0x13 as flow control.
  EXPECT_EQ(t.c_iflag & (ICRNL | IXON), 0u);
  // CLOCAL makes the terminal ignore carrier detect, so the line works while the modem has no
  // connection.
  EXPECT_NE(t.c_cflag & CLOCAL, 0u);
  // The top bits 111 select 9600, showing that parameters can be changed on a line already in use.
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
  // Starts from settings that must be cleared. CS8 has both size bits set, so the five-bit case
  // passes only if the old size is masked out first, CS5 being zero.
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
    // With VMIN at 1 a read is satisfied by a single byte, so nothing waits for a fuller buffer.
    EXPECT_EQ(t.c_cc[VMIN], 1);
  }
  // The byte asks for 300, and the locked speed replaces it.
  termios locked = SettingsFor(found, 0x43, B115200);
  EXPECT_EQ(cfgetospeed(&locked), B115200);
}

TEST_F(PtyLineTest, LockedRateStaysWhatever00hAsks) {
  // Covers the fixture's value of the same variable until this test ends, adding a locked rate to
  // the same line.
  testsupport::ScopedEnv locked("FOSSIL_COM1", pty.path + "@115200");
  Call(r, kInitialise, 0);
  ASSERT_EQ(r.AX, kSignature);
  termios t = pty.Settings();
  // The locked rate is already in force after initialising, before any parameters are set.
  EXPECT_EQ(cfgetospeed(&t), B115200);
  Call(r, kSetParameters, 0, 0x43);
  t = pty.Settings();
  EXPECT_EQ(cfgetospeed(&t), B115200);
  // Setting the parameters still makes the line raw. Only its request for 300 is ignored.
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
  // The length is given because the last byte is a NUL, which would otherwise end the string. The
  // carriage return and the NUL must both arrive unchanged.
  pty.Send(std::string("O\rK\x00", 4));
  ASSERT_TRUE(WaitForData(r, 0));
  std::this_thread::sleep_for(std::chrono::milliseconds(20));  // the rest of it
  EXPECT_EQ(ReceiveAll(r, 0), std::string("O\rK\x00", 4));
  // On a live line, running out of data does not set the timeout bit.
  EXPECT_EQ(AH(r) & kTimeout, 0);
}

TEST_F(PtyLineTest, ReleasePutsBackTheSettingsFound) {
  int side = ::open(pty.path.c_str(), O_RDWR | O_NOCTTY);
  termios before{};
  ::tcgetattr(side, &before);
  // Echo, line mode and 1200 all differ from what OpenRaw sets, so finding them afterwards means
  // they were put back. They survive closing this side because the master keeps the terminal
  // alive.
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
  // WaitForData may return after the first byte. The pause and one more status let the driver take
  // in the second, since bytes still in the terminal may be lost once the master closes.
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
  // The limit covers every call since the hang-up, the release included, so none of them may wait
  // on the dead line.
  EXPECT_LT(Clock::now() - start, std::chrono::seconds(1));
}

#endif

}  // namespace
}  // namespace platform::fossil
