/*
 * Turns the raw bytes of one mailer or modem task file into typed fields, and those fields into
 * labelled text lines for the configuration export. TaskDirectory and TaskFileName give the two
 * halves of a file's path; the parsers copy fields out of a byte span at fixed offsets, and the
 * Append functions add a heading and the field lines to the caller's Lines. Connect strings are
 * handled one record at a time, so looping over them is left to the caller. No state is kept
 * between calls.
 */
#include "task_records.h"

#include "record_fields.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace configexport {
namespace {

template <std::size_t Size>
using Record = record::Fixed<Size>;

void Line(Lines& out, std::string_view name, std::string_view value) {
  out.push_back(Label(name) + std::string(value));
}

// The modulo leaves at most three digits, so the subtraction from 3 cannot wrap below zero. Task 7
// gives "007", and so does task 1007.
std::string ThreeDigits(unsigned task) {
  std::string digits = std::to_string(task % 1000);
  return std::string(3 - digits.size(), '0') + digits;
}

}  // namespace

std::optional<MailerTaskConfig> ParseMailerTask(std::span<const std::uint8_t> bytes) {
  // The last field ends at 282 + 20 = 302, so a span that passes this test holds every field
  // whole; 301 bytes already give no result.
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

ModemTaskConfig ParseModemTask(std::span<const std::uint8_t> bytes) {
  Record<kModemTaskSize> r(bytes);
  ModemTaskConfig m;
  // The record is packed: the one-byte port at 4 puts the 16-bit baud at the odd offset 5. Fields
  // are therefore read by offset, and ModemTaskConfig cannot be laid over the bytes.
  m.Flags = r.I32(0);
  m.ModemPort = r.U8(4);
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
  // The voice message ends at 503 + 16 = 519. The 128 bytes from there up to 646 are skipped, so
  // this offset does not continue the running sum.
  m.ModemName = r.Z<51>(647);
  // Counts the 59-byte records after the fixed block; the third, for example, starts at 819 + 2 *
  // 59 = 937. AppendModemTaskSection does not print the count.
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

std::string TaskDirectory(const sysconfig::SysConfig& c) {
  std::string dir = c.SystemDirectory.Text().substr(0, 70);
  // An empty directory stays empty, since a lone backslash would point the file name at the root
  // directory.
  if (!dir.empty() && dir.back() != '\\') dir += '\\';
  return dir;
}

std::string TaskFileName(std::string_view base, unsigned task) { return std::string(base) + ThreeDigits(task); }

void AppendMailerTaskSection(Lines& out, unsigned task, const MailerTaskConfig& m) {
  AppendHeading(out, "\xBA   {Mailer." + ThreeDigits(task) + " Configuration}   \xBA");
  Line(out, "Packet Directory", m.PacketDirectory.Text());
  Line(out, "Log File", m.LogFile.Text());
  Line(out, "System Name", m.SystemName.Text());
  Line(out, "System Location", m.SystemLocation.Text());
  Line(out, "System Country", m.SystemCountry.Text());
  Line(out, "System Phone", m.SystemPhone.Text());
  Line(out, "System Flags", m.SystemFlags.Text());
}

void AppendModemTaskSection(Lines& out, unsigned task, const ModemTaskConfig& m) {
  // One more leading space than in the mailer heading makes up for the shorter word, so both
  // headings have the same length.
  AppendHeading(out, "\xBA    {Modem." + ThreeDigits(task) + " Configuration}   \xBA");
  Line(out, "Flags", SignedNumber(m.Flags));
  Line(out, "Modem Port", Number(m.ModemPort));
  Line(out, "Modem Baud", Number(m.ModemBaud));
  Line(out, "Modem Delay", Number(m.ModemDelay));
  Line(out, "Answer Delay", Number(m.AnswerDelay));
  Line(out, "Modem Answer Begin", Time(m.ModemAnswerBegin));
  Line(out, "Modem Answer End", Time(m.ModemAnswerEnd));
  Line(out, "Escape String", m.EscapeString.Text());
  Line(out, "Off Hook String", m.OffHookString.Text());
  Line(out, "Return Online String", m.ReturnOnlineString.Text());
  Line(out, "Initialization String 1", m.InitializationString1.Text());
  Line(out, "Initialization String 2", m.InitializationString2.Text());
  Line(out, "Initialization String 3", m.InitializationString3.Text());
  Line(out, "Reset String", m.ResetString.Text());
  Line(out, "Down String", m.DownString.Text());
  Line(out, "Hangup String", m.HangupString.Text());
  Line(out, "Dial String", m.DialString.Text());
  Line(out, "Modem Answer String", m.ModemAnswerString.Text());
  Line(out, "Prefix", m.Prefix.Text());
  Line(out, "Postfix", m.Postfix.Text());
  Line(out, "Error Message", m.ErrorMessage.Text());
  Line(out, "Busy Message", m.BusyMessage.Text());
  Line(out, "Carrier Message", m.CarrierMessage.Text());
  Line(out, "OK Message", m.OkMessage.Text());
  Line(out, "Ring Message", m.RingMessage.Text());
  Line(out, "No Dial Message", m.NoDialMessage.Text());
  Line(out, "No Answer Message", m.NoAnswerMessage.Text());
  Line(out, "Voice Message", m.VoiceMessage.Text());
  Line(out, "Modem Name", m.ModemName.Text());
  Line(out, "Dial Control File", m.DialControlFile.Text());
}

// Three columns fit any byte value up to 255, and eleven fit the longest 32-bit number,
// -2147483648. The text comes last because its varying length would shift any column after it.
std::string ConnectStringLine(const ConnectStringEntry& e) {
  return Label("Modem Connect String") + PadLeft(Number(e.Number1), 3) + " " + PadLeft(Number(e.Number2), 3) + " " +
         PadLeft(SignedNumber(e.Number3), 6) + " " + PadLeft(SignedNumber(e.Number4), 11) + " " + e.Text.Text();
}

}  // namespace configexport
