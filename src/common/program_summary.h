// What a program says about itself to --help and --version, and the main
// that answers those before the program's own flow begins.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "common/platform/program.h"
#include "common/version.h"

namespace common {

// The release every program reports to --version.
inline constexpr std::string_view kReleaseVersion = SIDECAR_RELEASE;

// Each text is lines ending in "\n", written as they are under a heading.
struct ProgramSummary {
  std::string_view name;         // "callmark", as installed
  std::string_view purpose;      // one line
  std::string_view synopsis;     // the command lines
  std::string_view details;      // modes, keys or arguments; may be empty
  std::string_view environment;  // the variables read
  std::string_view exitCodes;    // what a calling script learns
  std::string_view firstOption = {};  // an option taken as the first argument ("--watch")
};

// The --help text and the --version line.
std::string HelpText(const ProgramSummary& summary);
std::string VersionText(const ProgramSummary& summary);

// --help, -h or --version as the only argument: the text for standard
// output. Any other command line gives nothing and is the program's own.
std::optional<std::string> InfoRequested(int argc, const char* const* argv, const ProgramSummary& summary);

// An argument beginning with "--" that the program does not take where it
// stands: the one line for standard error that names it and --help. The
// program then ends with exit code 2, having touched nothing.
std::optional<std::string> OptionRefused(int argc, const char* const* argv, const ProgramSummary& summary);
inline constexpr int kOptionRefusedCode = 2;

// Writes the answer to an info request and gives the exit code: 0, or 1
// with "NAME: write error: REASON" on standard error when standard output
// could not take it.
int WriteInfo(const std::string& text);

// The main of every program: answers --help and --version, and refuses an
// option it does not know, without reading, writing or clearing anything;
// else runs `body` as the program.
int ProgramMain(int argc, char** argv, const ProgramSummary& summary, const platform::ProgramBody& body);

}  // namespace common
