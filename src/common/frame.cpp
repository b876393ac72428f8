#include "common/frame.h"

#include <array>

#include "common/platform/console.h"
#include "common/platform/dos_error.h"
#include "common/platform/dos_find.h"
#include "common/platform/dos_path.h"
#include "common/platform/dos_time.h"
#include "common/platform/host_open.h"
#include "common/platform/program.h"

namespace common {

std::string_view NoticeLine() {
  return "Sidecar " SIDECAR_SHOWN_VERSION " - utilities beside the InterMail mailer - free software";
}

void ShowTitle(std::string_view title) {
  namespace console = platform::console;
  console::SetColour(kCyan);
  console::WriteLine(title);
  console::SetColour(kBlue);
  console::WriteLine(NoticeLine());
}

void ShowStartupScreen(std::string_view title) {
  platform::console::Clear();
  ShowTitle(title);
  platform::console::WriteLine();
}

bool IsHostPath(std::string_view text) { return platform::IsHostPathText(text); }

std::string CutDosText(std::string_view text, std::size_t n) {
  return IsHostPath(text) ? std::string(text) : Cut(text, n);
}

std::string AddBackslash(std::string_view dir) {
  // A host folder may be as long as the host allows: nothing is cut.
  const std::size_t max = IsHostPath(dir) ? std::string_view::npos : kDirectoryMax;
  std::string text = Cut(dir, max);
  if (text.empty()) return text;
  if (text.back() != '\\') text += '\\';
  return Cut(text, max);
}

std::string JoinedPath(std::string_view dir, std::string_view name, std::size_t max) {
  std::string path = std::string(dir) + std::string(name);
  return IsHostPath(dir) ? path : Cut(path, max);
}

std::string InterMailDir() { return AddBackslash(platform::GetEnv("IM")); }

bool AnyEntryMatches(std::string_view path) {
  path = path.substr(0, 255);
  // A plain name is looked up, not searched for: no folder is read.
  if (path.find_first_of("*?") == std::string_view::npos) return platform::EntryExists(path);
  platform::FindState state;
  platform::SearchRec rec;
  return platform::FindFirst(path.substr(0, 255), platform::kAttrAnyFile, state, rec, platform::kFindNameOnly) ==
         platform::kOk;
}

std::string ReadSysConfigText(platform::DosFile& fdSys, std::uint32_t offset) {
  platform::SeekOrHalt(fdSys, offset);
  std::string text;
  while (text.size() < 71) {
    std::uint8_t b = 0;
    if (platform::ReadUpToOrHalt(fdSys, std::span<std::uint8_t>(&b, 1)) != 1)
      platform::RunError(platform::kDiskReadError, "reading " + fdSys.name);
    if (b == 0) break;
    text += static_cast<char>(b);
  }
  return text;
}

std::string LongDateText() {
  static constexpr std::array<std::string_view, 7> kDays = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                                            "Thursday", "Friday", "Saturday"};
  static constexpr std::array<std::string_view, 12> kMonths = {
      "January", "February", "March",     "April",   "May",      "June",
      "July",    "August",   "September", "October", "November", "December"};
  platform::DosDateTime now = platform::Now();
  std::string text(kDays[now.dayOfWeek % 7]);
  text += ' ';
  // Month 3 gives 14 % 12 = 2, which is March; the remainder also keeps a month of 0 inside the
  // table.
  text += kMonths[(now.month + 11) % 12];
  text += ' ' + std::to_string(now.day) + ", " + std::to_string(now.year);
  return text;
}

void FatalNotFound(std::string_view dir, std::string_view name, bool restoreCursor) {
  namespace console = platform::console;
  console::SetColour(kLightRed);
  Fail("     " + CutDosText(dir, kDirectoryMax) + CutDosText(name, kDirectoryMax) + " Not Found!", 1,
       {.cursorNormal = restoreCursor});
}

void Fail(std::string_view line, int code, FailureEnd end) {
  namespace console = platform::console;
  if (end.lineEnd)
    console::WriteLine(line);
  else
    console::Write(line);
  EchoFailure(line);
  if (end.cursorNormal) console::CursorNormal();
  platform::Halt(code);
}

void EchoFailure(std::string_view screenLine) {
  if (platform::console::OutputIsTerminal()) return;
  constexpr std::string_view kMarks = " \xFE";
  const std::size_t first = screenLine.find_first_not_of(kMarks);
  if (first == std::string_view::npos) return;
  const std::size_t last = screenLine.find_last_not_of(kMarks);
  platform::ErrorLine(screenLine.substr(first, last - first + 1));
}

std::string UpperCase(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return out;
}

std::string LowerCase(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

}  // namespace common
