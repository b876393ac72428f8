// The simulated modem's command set.
#include "modemsim/hayes.h"

#include <gtest/gtest.h>

namespace modemsim {
namespace {

// Everything the modem sends back for the typed bytes.
std::string Type(Modem& m, const std::string& bytes) {
  std::string out;
  for (char c : bytes) {
    // The cast passes bytes above 0x7F on as 128 to 255 even where char is signed. Echo goes in
    // ahead of the answer, as "AT\r" before "\r\nOK\r\n".
    Reaction r = Receive(m, static_cast<std::uint8_t>(c));
    out += r.Echo + r.Answer;
  }
  return out;
}

TEST(Hayes, EchoesAndAnswersResultCodes) {
  struct Case {
    std::string typed, answer;
  } cases[] = {
      {"AT\r", "AT\r\r\nOK\r\n"},
      {"at\r", "at\r\r\nOK\r\n"},
      {"ATE1V1\r", "ATE1V1\r\r\nOK\r\n"},
      {"ATX9\r", "ATX9\r\r\nERROR\r\n"},
      {"ATY\r", "ATY\r\r\nERROR\r\n"},
      {"AT&Q\r", "AT&Q\r\r\nERROR\r\n"},
      {"ATI9\r", "ATI9\r\r\nERROR\r\n"},
      {"ATI3\r", "ATI3\r\r\nSidecar Modem Simulator v .90\r\n\r\nOK\r\n"},
      {"ATI0\r", "ATI0\r\r\n28800\r\n\r\nOK\r\n"},
      {"ATI2\r", "ATI2\r\r\nOK\r\n"},
      {"ATDT5551234\r", "ATDT5551234\r\r\nNO CARRIER\r\n"},
      {"ATS7=30S7?\r", "ATS7=30S7?\r\r\n030\r\n\r\nOK\r\n"},
      {"ATS99?\r", "ATS99?\r\r\nERROR\r\n"},
      {"ATS7=300\r", "ATS7=300\r\r\nERROR\r\n"},
      {"HELLO\r", "HELLO\r"},              // not a command: no answer
      {"\r", "\r"},
      {"ATQ\bI3\r", "ATQ\bI3\r\r\nSidecar Modem Simulator v .90\r\n\r\nOK\r\n"},  // backspace edits
  };
  for (const Case& c : cases) {
    // A new modem for each case, so that S7=30 or another setting left by one line cannot change
    // the answer to the next.
    Modem m;
    EXPECT_EQ(Type(m, c.typed), c.answer) << c.typed;
  }
}

TEST(Hayes, IdentificationLinesForEachKnownNumber) {
  std::vector<std::string> lines;
  for (int n = 0; n <= 4; ++n) EXPECT_TRUE(IdentificationLines(n, lines)) << n;
  EXPECT_FALSE(IdentificationLines(5, lines));
  Modem m;
  EXPECT_EQ(Type(m, "ATI4\r"),
            "ATI4\r\r\nHayes-style command set: E V Q B L M X H Z I S &C &D &K &F &W &V\r\n"
            "No telephone line attached: dialling and answering give NO CARRIER\r\n\r\nOK\r\n");
}

TEST(Hayes, SettingsListingShowsActiveAndStoredProfiles) {
  Modem m;
  // Without &W this changes the active profile only: E0 and S00:002 appear there, while the stored
  // one still shows E1 and S00:000. With echo off, the listing starts without the typed AT&V.
  Type(m, "ATE0S0=2\r");
  EXPECT_EQ(Type(m, "AT&V\r"),
            "\r\nACTIVE PROFILE:\r\n"
            "B0 E0 L2 M1 Q0 V1 X4 &C1 &D2 &K3\r\n"
            "S00:002 S01:000 S02:043 S03:013 S04:010 S05:008 S06:002 S07:050\r\n"
            "S08:002 S09:006 S10:014 S11:095 S12:050\r\n"
            "\r\n"
            "STORED PROFILE 0:\r\n"
            "B0 E1 L2 M1 Q0 V1 X4 &C1 &D2 &K3\r\n"
            "S00:000 S01:000 S02:043 S03:013 S04:010 S05:008 S06:002 S07:050\r\n"
            "S08:002 S09:006 S10:014 S11:095 S12:050\r\n"
            "\r\nOK\r\n");
}

TEST(Hayes, EchoVerboseQuietAndProfiles) {
  // One modem runs through the whole test, so each expected answer depends on the lines before it.
  Modem m;
  EXPECT_EQ(Type(m, "ATE0\r"), "ATE0\r\r\nOK\r\n");  // echoed before it took effect
  EXPECT_EQ(Type(m, "AT\r"), "\r\nOK\r\n");
  // V0 already applies to its own answer: a digit and a carriage return replace the framed word, 0
  // for OK and 4 for ERROR.
  EXPECT_EQ(Type(m, "ATV0\r"), "0\r");
  EXPECT_EQ(Type(m, "ATX9\r"), "4\r");
  EXPECT_EQ(Type(m, "ATI3\r"), "Sidecar Modem Simulator v .90\r\n0\r");
  EXPECT_EQ(Type(m, "ATQ1\r"), "");
  EXPECT_EQ(Type(m, "ATZ\r"), "\r\nOK\r\n");  // the stored profile again: echo on
  EXPECT_EQ(Type(m, "AT\r"), "AT\r\r\nOK\r\n");
  EXPECT_EQ(Type(m, "ATE0&W\r"), "ATE0&W\r\r\nOK\r\n");
  EXPECT_EQ(Type(m, "AT&F\r"), "\r\nOK\r\n");
  // &F has turned echo on, so this ATZ is echoed; it then loads the profile stored by ATE0&W, and
  // the ATE1 after it is not.
  EXPECT_EQ(Type(m, "ATZ\r"), "ATZ\r\r\nOK\r\n");  // now stored with echo off
  EXPECT_EQ(Type(m, "ATE1\r"), "\r\nOK\r\n");
  // A/ acts as soon as the slash arrives, with no carriage return.
  EXPECT_EQ(Type(m, "A/"), "A/\r\nOK\r\n");  // the last command again
}

}  // namespace
}  // namespace modemsim
