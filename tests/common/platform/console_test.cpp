#include "common/platform/console.h"

#include <gtest/gtest.h>

namespace {

namespace console = platform::console;

struct Captured {
  std::string out;
  Captured(bool ansi) {
    console::ForceAnsi(ansi);
    console::CaptureTo(&out);
  }
  ~Captured() {
    console::CaptureTo(nullptr);
    console::ForceAnsi(std::nullopt);
  }
};

TEST(Console, RedirectedOutputHoldsTheTextsAlone) {
  Captured c(false);
  console::Clear();
  console::SetColour(3);
  console::WriteLine("Callmark \xF9 v .90");
  console::CursorNormal();
  EXPECT_EQ(c.out, "Callmark ∙ v .90\n");
}

TEST(Console, OnATerminalColoursClearAndCursorAreAnsi) {
  Captured c(true);
  console::Clear();
  console::SetColour(3);   // cyan
  console::Write("a");
  console::SetColour(12);  // light red
  console::Write("b");
  console::SetColour(1);   // blue
  console::CursorNormal();
  console::Finish();
  EXPECT_EQ(c.out, "\x1b[H\x1b[2J\x1b[36ma\x1b[91mb\x1b[34m\x1b[?25h\x1b[0m");
}

TEST(Console, BytesFromFilesCannotDriveTheTerminal) {
  Captured c(true);
  console::Write("\x1b[2J\x07");
  EXPECT_EQ(c.out, "←[2J•");
}

TEST(Console, ReceivedBytesActOnlyForCrLfBackspaceAndBell) {
  Captured c(false);
  const std::uint8_t bytes[] = {'O', 'K', '\r', '\n', 0x08, 0x07, 0x1B, 0x00, 0x1A};
  for (std::uint8_t b : bytes) console::WriteReceived(b);
  EXPECT_EQ(c.out, "OK\r\n\b\a← →");
}

TEST(Console, AnsiOnlyOnATerminalWithoutNoColorOrDumbTerm) {
  EXPECT_TRUE(console::AnsiWanted(true, "xterm", nullptr));
  EXPECT_TRUE(console::AnsiWanted(true, nullptr, nullptr));
  EXPECT_FALSE(console::AnsiWanted(false, "xterm", nullptr));
  EXPECT_FALSE(console::AnsiWanted(true, "dumb", nullptr));
  EXPECT_FALSE(console::AnsiWanted(true, "xterm", ""));
  EXPECT_FALSE(console::AnsiWanted(true, "xterm", "1"));
}

}  // namespace
