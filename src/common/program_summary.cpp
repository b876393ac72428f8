#include "common/program_summary.h"

#include <cstdio>

#include "common/platform/program.h"

namespace frame {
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

int WriteInfo(const std::string& text) {
  const bool written = std::fwrite(text.data(), 1, text.size(), stdout) == text.size();
  return std::fflush(stdout) == 0 && written ? 0 : 1;
}

int ProgramMain(int argc, char** argv, const ProgramSummary& summary, void (*body)()) {
  if (std::optional<std::string> info = InfoRequested(argc, argv, summary)) return WriteInfo(*info);
  return platform::RunMain(argc, argv, body);
}

}  // namespace frame
