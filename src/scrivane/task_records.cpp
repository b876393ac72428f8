/*
 * Turns the raw bytes of the two per-task files into structs of fixed-size fields, and those
 * structs into labelled lines of the export. The parsers read each field at a fixed byte offset
 * and touch no file; the caller finds the file with TaskDirectory and TaskFileName, reads it and
 * passes the bytes in. The section writers then append a heading and one line per field to the
 * caller's text. For a modem file the fixed block has to be parsed first, because its count tells
 * the caller how many connect string records to parse and append after it.
 */
#include "scrivane/task_records.h"

#include "common/record_fields.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstring>

namespace scrivane {
namespace {

template <std::size_t Size>
using Record = record::Fixed<Size>;

// The remainder keeps the number to three digits at most, so 3 - digits.size() cannot wrap below
// zero. Task 7 gives "007"; 1000 would give "000".
std::string ThreeDigits(unsigned task) {
  std::string digits = std::to_string(task % 1000);
  return std::string(3 - digits.size(), '0') + digits;
}

// A number right-aligned in `width` columns (wider ones take the room they
// need), put at `at`; returns the end.
char* PutPadded(char* at, std::int64_t value, std::size_t width) {
  // The longest 64-bit value takes 20 characters with its sign, so to_chars always has room and
  // its result needs no check.
  char digits[24];
  const std::size_t n = static_cast<std::size_t>(std::to_chars(digits, digits + sizeof digits, value).ptr - digits);
  // 12 in a width of 3 gets one blank in front; 1234 in the same width gets none and moves the
  // rest of the line one column right.
  if (n < width) {
    std::memset(at, ' ', width - n);
    at += width - n;
  }
  std::memcpy(at, digits, n);
  return at + n;
}

// The label, the four numbers right-aligned in 3, 3, 6 and 11 columns,
// then the text. The line is put together on the stack and appended at
// once, as a modem file may hold 65,535 of them.
void AppendConnectString(std::string& line, const ConnectStringEntry& e) {
  constexpr std::string_view kLabel = "Modem Connect String.......: ";
  const std::string_view text = e.Text.View();
  // The label, four numbers of at most 11 characters, their blanks, the text.
  char buffer[kLabel.size() + 4 * 12 + sizeof e.Text.bytes];
  char* at = std::copy(kLabel.begin(), kLabel.end(), buffer);
  at = PutPadded(at, e.Number1, 3);
  *at++ = ' ';
  at = PutPadded(at, e.Number2, 3);
  *at++ = ' ';
  at = PutPadded(at, e.Number3, 6);
  *at++ = ' ';
  at = PutPadded(at, e.Number4, 11);
  *at++ = ' ';
  at = std::copy(text.begin(), text.end(), at);
  // No terminating zero is ever put in the buffer, so the length comes from how far `at` has
  // moved.
  line.append(buffer, static_cast<std::size_t>(at - buffer));
}

}  // namespace

// The fields lie end to end, the last one ending at 282 + 20 = 302, which is the size tested
// first. ExportMailerTask dereferences the result untested and relies on passing a full-size
// array.
std::optional<MailerTaskConfig> ParseMailerTask(std::span<const std::uint8_t> bytes) {
  if (bytes.size() < kMailerTaskSize) return std::nullopt;
  Record<kMailerTaskSize> r(bytes);
  MailerTaskConfig m;
  m.PacketDirectory = r.Z<71>(0);
  m.LogFile = r.Z<71>(71);
  m.SystemName = r.Z<50>(142);
  m.SystemLocation = r.Z<40>(192);
  m.SystemCountry = r.Z<26>(232);
  m.SystemPhone = r.Z<24>(258);
  m.SystemFlags = r.Z<20>(282);
  return m;
}

// There is no size test here, unlike for the mailer file: ExportModemTask passes just the bytes it
// got, and a short block still gives a section.
ModemTaskConfig ParseModemTask(std::span<const std::uint8_t> bytes) {
  Record<kModemTaskSize> r(bytes);
  ModemTaskConfig m;
  m.Flags = r.I32(0);
  m.ModemPort = r.U8(4);
  // This two-byte number starts at the odd offset 5, so the numbers are packed without padding and
  // are read by offset, not by laying a struct over the bytes.
  m.ModemBaud = r.U16(5);
  m.ModemDelay = r.U8(7);
  m.AnswerDelay = r.U8(8);
  m.ModemAnswerBegin = r.Time(9);
  m.ModemAnswerEnd = r.Time(11);
  m.EscapeString = r.Z<11>(13);
  m.OffHookString = r.Z<11>(24);
  m.ReturnOnlineString = r.Z<11>(35);
  m.InitializationString1 = r.Z<50>(46);
  m.InitializationString2 = r.Z<50>(96);
  m.InitializationString3 = r.Z<50>(146);
  m.ResetString = r.Z<50>(196);
  m.DownString = r.Z<50>(246);
  m.HangupString = r.Z<11>(296);
  m.DialString = r.Z<11>(307);
  m.ModemAnswerString = r.Z<11>(318);
  m.Prefix = r.Z<31>(329);
  m.Postfix = r.Z<31>(360);
  m.ErrorMessage = r.Z<16>(391);
  m.BusyMessage = r.Z<16>(407);
  m.CarrierMessage = r.Z<16>(423);
  m.OkMessage = r.Z<16>(439);
  m.RingMessage = r.Z<16>(455);
  m.NoDialMessage = r.Z<16>(471);
  m.NoAnswerMessage = r.Z<16>(487);
  m.VoiceMessage = r.Z<16>(503);
  // The voice message ends at 503 + 16 = 519; the 128 bytes from there to 647 are skipped.
  m.ModemName = r.Z<51>(647);
  m.ConnectStringCount = r.U16(698);
  m.DialControlFile = r.Z<119>(700);
  return m;
}

ConnectStringEntry ParseConnectString(std::span<const std::uint8_t> bytes) {
  Record<kConnectStringSize> r(bytes);
  ConnectStringEntry e;
  e.Text = r.Z<49>(0);
  e.Number1 = r.U8(49);
  e.Number2 = r.U8(50);
  e.Number3 = r.I32(51);
  e.Number4 = r.I32(55);
  return e;
}

// The task folder keeps 70 characters of SystemDirectory, one fewer than
// its field holds; a host folder is cut the same.
constexpr std::size_t kTaskDirectoryMax = 70;

// The backslash is added after the cut, so a name of 70 characters without one comes out as 71. An
// empty directory stays empty, which leaves the bare file name rather than one starting at the
// root.
std::string TaskDirectory(const sysconfig::SysConfig& c) {
  std::string dir = c.SystemDirectory.Text().substr(0, kTaskDirectoryMax);
  if (!dir.empty() && dir.back() != '\\') dir += '\\';
  return dir;
}

std::string TaskFileName(std::string_view base, unsigned task) { return std::string(base) + ThreeDigits(task); }

void AppendMailerTaskSection(Text& out, unsigned task, const MailerTaskConfig& m) {
  AppendHeading(out, "\xBA   {Mailer." + ThreeDigits(task) + " Configuration}   \xBA");
  NewLine(out, "Packet Directory").text += m.PacketDirectory.View();
  NewLine(out, "Log File").text += m.LogFile.View();
  NewLine(out, "System Name").text += m.SystemName.View();
  NewLine(out, "System Location").text += m.SystemLocation.View();
  NewLine(out, "System Country").text += m.SystemCountry.View();
  NewLine(out, "System Phone").text += m.SystemPhone.View();
  NewLine(out, "System Flags").text += m.SystemFlags.View();
}

void AppendModemTaskSection(Text& out, unsigned task, const ModemTaskConfig& m) {
  // One more blank than in the mailer heading makes up for the shorter name, so both headings are
  // equally wide.
  AppendHeading(out, "\xBA    {Modem." + ThreeDigits(task) + " Configuration}   \xBA");
  // Flags is the one signed number in this section, so it may be written with a minus sign.
  AppendSignedNumber(NewLine(out, "Flags").text, m.Flags);
  AppendNumber(NewLine(out, "Modem Port").text, m.ModemPort);
  AppendNumber(NewLine(out, "Modem Baud").text, m.ModemBaud);
  AppendNumber(NewLine(out, "Modem Delay").text, m.ModemDelay);
  AppendNumber(NewLine(out, "Answer Delay").text, m.AnswerDelay);
  AppendTime(NewLine(out, "Modem Answer Begin").text, m.ModemAnswerBegin);
  AppendTime(NewLine(out, "Modem Answer End").text, m.ModemAnswerEnd);
  NewLine(out, "Escape String").text += m.EscapeString.View();
  NewLine(out, "Off Hook String").text += m.OffHookString.View();
  NewLine(out, "Return Online String").text += m.ReturnOnlineString.View();
  NewLine(out, "Initialization String 1").text += m.InitializationString1.View();
  NewLine(out, "Initialization String 2").text += m.InitializationString2.View();
  NewLine(out, "Initialization String 3").text += m.InitializationString3.View();
  NewLine(out, "Reset String").text += m.ResetString.View();
  NewLine(out, "Down String").text += m.DownString.View();
  NewLine(out, "Hangup String").text += m.HangupString.View();
  NewLine(out, "Dial String").text += m.DialString.View();
  NewLine(out, "Modem Answer String").text += m.ModemAnswerString.View();
  NewLine(out, "Prefix").text += m.Prefix.View();
  NewLine(out, "Postfix").text += m.Postfix.View();
  NewLine(out, "Error Message").text += m.ErrorMessage.View();
  NewLine(out, "Busy Message").text += m.BusyMessage.View();
  NewLine(out, "Carrier Message").text += m.CarrierMessage.View();
  NewLine(out, "OK Message").text += m.OkMessage.View();
  NewLine(out, "Ring Message").text += m.RingMessage.View();
  NewLine(out, "No Dial Message").text += m.NoDialMessage.View();
  NewLine(out, "No Answer Message").text += m.NoAnswerMessage.View();
  NewLine(out, "Voice Message").text += m.VoiceMessage.View();
  NewLine(out, "Modem Name").text += m.ModemName.View();
  // ConnectStringCount gets no line of its own; it shows only in how many connect string lines
  // follow.
  NewLine(out, "Dial Control File").text += m.DialControlFile.View();
}

// These lines do not go through NewLine, so the line end is added here.
void AppendConnectStringLine(Text& out, const ConnectStringEntry& e) {
  AppendConnectString(out, e);
  out += kLineEnd;
}

std::string ConnectStringLine(const ConnectStringEntry& e) {
  std::string line;
  AppendConnectString(line, e);
  return line;
}

}  // namespace scrivane
