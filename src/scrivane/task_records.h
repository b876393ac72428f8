// The per-task files Mailer.nnn and Modem.nnn, as far as the export reads
// them, and the lines written from them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "common/sysconfig.h"
#include "scrivane/render.h"

namespace scrivane {

using sysconfig::ZField;

// The first 302 bytes of Mailer.nnn.
struct MailerTaskConfig {
  ZField<71> PacketDirectory;   // 0
  ZField<71> LogFile;           // 71
  ZField<50> SystemName;        // 142
  ZField<40> SystemLocation;    // 192
  ZField<26> SystemCountry;     // 232
  ZField<24> SystemPhone;       // 258
  ZField<20> SystemFlags;       // 282
};
inline constexpr std::size_t kMailerTaskSize = 302;

// The first 819 bytes of Modem.nnn.
struct ModemTaskConfig {
  std::int32_t Flags = 0;                  // 0
  std::uint8_t ModemPort = 0;              // 4
  std::uint16_t ModemBaud = 0;             // 5
  std::uint8_t ModemDelay = 0;             // 7
  std::uint8_t AnswerDelay = 0;            // 8
  sysconfig::TimeOfDay ModemAnswerBegin;   // 9
  sysconfig::TimeOfDay ModemAnswerEnd;     // 11
  ZField<11> EscapeString;                 // 13
  ZField<11> OffHookString;                // 24
  ZField<11> ReturnOnlineString;           // 35
  ZField<50> InitializationString1;        // 46
  ZField<50> InitializationString2;        // 96
  ZField<50> InitializationString3;        // 146
  ZField<50> ResetString;                  // 196
  ZField<50> DownString;                   // 246
  ZField<11> HangupString;                 // 296
  ZField<11> DialString;                   // 307
  ZField<11> ModemAnswerString;            // 318
  ZField<31> Prefix;                       // 329
  ZField<31> Postfix;                      // 360
  ZField<16> ErrorMessage;                 // 391
  ZField<16> BusyMessage;                  // 407
  ZField<16> CarrierMessage;               // 423
  ZField<16> OkMessage;                    // 439
  ZField<16> RingMessage;                  // 455
  ZField<16> NoDialMessage;                // 471
  ZField<16> NoAnswerMessage;              // 487
  ZField<16> VoiceMessage;                 // 503
  ZField<51> ModemName;                    // 647
  std::uint16_t ConnectStringCount = 0;    // 698: records behind the block
  ZField<119> DialControlFile;             // 700
};
inline constexpr std::size_t kModemTaskSize = 819;

// One of the ConnectStringCount records from offset 819 on.
struct ConnectStringEntry {
  ZField<49> Text;             // 0
  std::uint8_t Number1 = 0;    // 49
  std::uint8_t Number2 = 0;    // 50
  std::int32_t Number3 = 0;    // 51
  std::int32_t Number4 = 0;    // 55
};
inline constexpr std::size_t kConnectStringSize = 59;

// Empty when fewer than 302 bytes are given; bytes past them are not read.
std::optional<MailerTaskConfig> ParseMailerTask(std::span<const std::uint8_t> bytes);
// Bytes missing from a short record count as zero.
ModemTaskConfig ParseModemTask(std::span<const std::uint8_t> bytes);
ConnectStringEntry ParseConnectString(std::span<const std::uint8_t> bytes);

// The folder of the per-task files: the first 70 characters of
// SystemDirectory, with a backslash added when missing (not cut to 67).
std::string TaskDirectory(const sysconfig::SysConfig& c);
// "Mailer." or "Modem." and the task number in three digits.
std::string TaskFileName(std::string_view base, unsigned task);

void AppendMailerTaskSection(Text& out, unsigned task, const MailerTaskConfig& m);
// The heading and the fixed lines; the connect strings follow one by one.
void AppendModemTaskSection(Text& out, unsigned task, const ModemTaskConfig& m);
// The line of one connect string, appended whole, or on its own without
// its line end.
void AppendConnectStringLine(Text& out, const ConnectStringEntry& entry);
std::string ConnectStringLine(const ConnectStringEntry& entry);

}  // namespace scrivane
