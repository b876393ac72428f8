// What the five programs share: the start-up screen, the InterMail
// directory, path joining, the fatal "not found" exit.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "common/platform/dos_file.h"
#include "common/version.h"

namespace common {

// The version as titles show it ("v .90").
inline constexpr std::string_view kVersion = SIDECAR_SHOWN_VERSION;
inline constexpr std::size_t kDirectoryMax = 67;
inline constexpr std::size_t kPathMax = 79;

// PC text colours the programs use.
enum Colour : int {
  kBlack = 0, kBlue = 1, kGreen = 2, kCyan = 3, kRed = 4, kMagenta = 5, kBrown = 6,
  kLightGray = 7, kDarkGray = 8, kLightBlue = 9, kLightGreen = 10, kLightCyan = 11,
  kLightRed = 12, kLightMagenta = 13, kYellow = 14, kWhite = 15,
};

// The notice line under every title.
std::string_view NoticeLine();

// The title in cyan and the notice line under it in blue: how every
// program's screen begins.
void ShowTitle(std::string_view title);

// Clears the screen, writes the title and the notice line (ShowTitle) and
// one empty line.
void ShowStartupScreen(std::string_view title);

// A directory text: cut to 67 characters; a "\" appended when missing, the
// result again cut to 67. A host path (one that begins with "/") is used
// whole, never cut.
std::string AddBackslash(std::string_view dir);

// True for a host path: a text that begins with "/" (on Windows also a
// network path or one on a drive no DOSDRIVE_x maps; see dos_path.h).
bool IsHostPath(std::string_view text);

// A directory text followed by a name, held in `max` characters (79 for a
// path, as DOS holds one); a path built on a host path is used whole.
std::string JoinedPath(std::string_view dir, std::string_view name, std::size_t max = kPathMax);

// A text cut to `n` characters, unless it is a host path.
std::string CutDosText(std::string_view text, std::size_t n);

// AddBackslash of the environment variable IM; empty when IM is unset.
std::string InterMailDir();

// A find-first with attribute mask 0x3F: hidden files, directories and
// wildcard patterns that match anything count.
bool AnyEntryMatches(std::string_view path);

// Reads the text at `offset` of FD.Sys opened as a file of bytes: bytes up
// to a zero byte, at most 71. A read past the end of the file stops the
// program with error 100.
std::string ReadSysConfigText(platform::DosFile& fdSys, std::uint32_t offset);

// The current date, as "Tuesday March 2, 1993".
std::string LongDateText();

// Five blanks, the directory, the name (each a DOS text cut to 67
// characters, a host path whole) and " Not Found!" in light red, then
// exit code 1 (a failure a calling script can see). The cursor gets its
// normal shape when `restoreCursor` is set.
[[noreturn]] void FatalNotFound(std::string_view dir, std::string_view name, bool restoreCursor = false);

// How the line of a failure leaves the screen: with its line end or
// without one, and the cursor as it is or back to its normal shape.
struct FailureEnd {
  bool lineEnd = true;
  bool cursorNormal = false;
};

// Ends the run with a failure: `line` on the screen in the current colour,
// the same words on standard error (EchoFailure), then exit code `code`.
[[noreturn]] void Fail(std::string_view line, int code, FailureEnd end = {});

// A line that ends the run with a failure, as the screen shows it, goes
// also to standard error when standard output is not a terminal, so a
// script that sends the screen away still learns why the run failed. The
// screen's indent and its square marks are left out there.
void EchoFailure(std::string_view screenLine);

// Upper and lower case of A to Z only.
std::string UpperCase(std::string_view text);
std::string LowerCase(std::string_view text);

// The first `n` characters.
inline std::string Cut(std::string_view text, std::size_t n) {
  return std::string(text.substr(0, n));
}

}  // namespace common
