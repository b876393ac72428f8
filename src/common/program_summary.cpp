#include "common/program_summary.h"

#include "common/platform/console.h"
#include "common/platform/cp437.h"
#include "common/platform/program.h"

namespace common {
namespace {

void Section(std::string& out, std::string_view heading, std::string_view body) {
  if (body.empty()) return;
  out += '\n';
  out += heading;
  out += ":\n";
  out += body;
}

}  // namespace

std::string HelpText(const ProgramSummary& summary) {
  std::string out(summary.name);
  out += " - ";
  out += summary.purpose;
  out += '\n';
  Section(out, "Usage", summary.synopsis);
  Section(out, "Arguments", summary.details);
  Section(out, "Environment", summary.environment);
  Section(out, "Exit codes", summary.exitCodes);
  out += "\nSee the manual page: man ";
  out += summary.name;
  out += '\n';
  return out;
}

std::string VersionText(const ProgramSummary& summary) {
  return std::string(summary.name) + " (Sidecar) " + std::string(kReleaseVersion) + "\n";
}

std::optional<std::string> InfoRequested(int argc, const char* const* argv, const ProgramSummary& summary) {
  if (argc != 2 || argv[1] == nullptr) return std::nullopt;
  const std::string_view arg = argv[1];
  if (arg == "--help" || arg == "-h") return HelpText(summary);
  if (arg == "--version") return VersionText(summary);
  return std::nullopt;
}

std::optional<std::string> OptionRefused(int argc, const char* const* argv, const ProgramSummary& summary) {
  for (int i = 1; i < argc; ++i) {
    if (argv[i] == nullptr) continue;
    const std::string_view arg = argv[i];
    if (!arg.starts_with("--")) continue;
    if (i == 1 && !summary.firstOption.empty() && arg == summary.firstOption) continue;
    std::string line(summary.name);
    if (arg == "--help" || arg == "--version")
      line += ": " + std::string(arg) + " must be the only argument";
    else if (arg == summary.firstOption)
      line += ": " + std::string(arg) + " must be the first argument";
    else
      line += ": unknown option " + std::string(arg);
    return line + " (" + std::string(summary.name) + " --help shows the usage)";
  }
  return std::nullopt;
}

int WriteInfo(const std::string& text) {
  platform::console::WriteUtf8(text);
  return platform::FinishOutput(0);
}

int ProgramMain(int argc, char** argv, const ProgramSummary& summary, const platform::ProgramBody& body) {
  platform::SetCommandName(summary.name);
  platform::KeepStandardFilesOpen();
  if (std::optional<std::string> info = InfoRequested(argc, argv, summary)) return WriteInfo(*info);
  if (std::optional<std::string> refused = OptionRefused(argc, argv, summary)) {
    // Shown as every argument is: control bytes as their glyphs.
    platform::ErrorLine(platform::Utf8ToCp437(*refused));
    return kOptionRefusedCode;
  }
  return platform::RunMain(argc, argv, body);
}

}  // namespace common
