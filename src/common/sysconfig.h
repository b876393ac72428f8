// FD.Sys, the mailer's main configuration: one record of 14699 bytes.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "common/platform/dos_file.h"
#include "common/record_fields.h"

namespace sysconfig {

// The last field below ends exactly here: PrinterType starts at 14634 and takes 65 bytes, 14634 +
// 65 = 14699. A change to this size and a change to that field's bound have to go together.
inline constexpr std::size_t kRecordSize = 14699;

// Offsets of the text fields that programs read one at a time.
inline constexpr std::uint32_t kSystemDirectoryOffset = 9406;
// This offset and the next repeat positions noted beside the matching SysConfig fields, so each
// pair must stay equal. The directory list takes 71 bytes, which puts the alias list at 1060 + 71
// = 1131.
inline constexpr std::uint32_t kFileRequestDirectoryListOffset = 1060;
inline constexpr std::uint32_t kFileRequestAliasListOffset = 1131;

// The field kinds FD.Sys shares with the other record files.
using record::TimeOfDay;
using record::ZField;

// Four 16-bit words, 8 bytes an address. The all-zero default is exported as 0:0/0.0.
struct FidoAddress {
  std::uint16_t zone = 0, net = 0, node = 0, point = 0;
};

// Takes 61 + 26 + 1 = 88 bytes in the file. Number is stored data, separate from the entry's
// position in the array.
struct FunctionKeyEntry {
  ZField<61> Command;
  ZField<26> Title;
  std::uint8_t Number = 0;
};

struct ExternalMailEntry {
  ZField<40> Text;
  std::uint8_t Number = 0;
};

// Takes 37 + 4 + 4 = 45 bytes in the file, but compilers that align 32-bit integers pad Name to 40
// bytes and make the struct 48. The record therefore has to be decoded field by field, not copied
// over the struct.
struct UserEntry {
  ZField<37> Name;
  std::int32_t PasswordCrc = 0;
  std::int32_t Flags = 0;
};

// Takes 2 + 28 = 30 bytes in the file, with the zone ahead of the name.
struct DomainEntry {
  std::uint16_t Zone = 0;
  ZField<28> Name;
};

// Every interpreted field, in file order. Fields given as "up to N bytes"
// are bounded by the start of the next field.
struct SysConfig {
  std::uint16_t LogLevel = 0;                              // 82
  std::array<ZField<31>, 11> HiddenDialingPrefix;          // 84, [0..10]
  ZField<31> DialingPostfix;                               // 425
  std::int32_t MailerFlags = 0;                            // 456
  std::int32_t ReservedFlags = 0;                          // 460
  std::uint16_t Audio = 0;                                 // 464
  std::uint8_t SecondsBeforeLoadingBbs = 0;                // 466
  std::uint8_t MailReceivedErrorlevel = 0;                 // 467
  TimeOfDay BeginTime;                                     // 1053
  TimeOfDay EndTime;                                       // 1055
  std::uint8_t BusyRetries = 0;                            // 1057
  std::uint8_t ResendRetries = 0;                          // 1058
  std::uint8_t DelayBetweenRetries = 0;                    // 1059
  ZField<71> FileRequestDirectoryList;                     // 1060
  ZField<71> FileRequestAliasList;                         // 1131
  ZField<71> FailedFileRequestMessage;                     // 1202
  std::uint8_t AllowedRequestTypes = 0;                    // 1273
  std::uint8_t MaximumRequestedFiles = 0;                  // 1274
  std::uint16_t MaximumRequestTime = 0;                    // 1275
  std::uint16_t MaximumRequestSize = 0;                    // 1277
  std::uint16_t MinimumRequestBaud = 0;                    // 1279
  TimeOfDay FileRequestsBegin;                             // 1281
  TimeOfDay FileRequestsEnd;                               // 1283
  std::uint8_t FileRequestsDays = 0;                       // 1285
  ZField<11> BbsSoftware;                                  // 1286
  ZField<71> BbsBannerFile;                                // 1297
  std::array<FunctionKeyEntry, 24> FunctionKeys;           // 1368, [1..24] as [0..23]
  std::array<std::uint8_t, 11> MailerColours{};            // 3480, [0..10]
  std::uint8_t DaysToKeepHistory = 0;                      // 3491
  ZField<21> ImServerPassword;                             // 3492, plain text
  ZField<71> InEventFileName;                              // 3513
  ZField<71> MailOnlyFileName;                             // 3584
  std::array<ExternalMailEntry, 10> ExternalMailStrings;   // 3655, [1..10] as [0..9]
  TimeOfDay AudioBegin;                                    // 4065
  TimeOfDay AudioEnd;                                      // 4067
  std::uint16_t MinimumUndialableCost = 0;                 // 4069
  ZField<61> ModemType;                                    // 5028
  std::array<ZField<61>, 24> MacroKeys;                    // 5089, [1..24] as [0..23]
  std::uint8_t RightMargin = 0;                            // 6553
  std::uint16_t DefaultMessageAttributes = 0;              // 6554
  std::int32_t EditorFlags = 0;                            // 6556
  std::array<ZField<61>, 20> OriginLines;                  // 6560, [1..20] as [0..19]
  std::array<std::uint8_t, 15> EditorColours{};            // 7780, [0..14]
  std::int32_t NetBehavior = 0;                            // 7795
  // The size is the distance to the next field, 9406 - 8311 = 1095, not a known text length.
  // Text() still stops at the first zero byte.
  ZField<1095> MessageBaseDirectory;                       // 8311, up to 1095
  ZField<71> SystemDirectory;                              // 9406
  ZField<71> NetmailDirectory;                             // 9477
  ZField<71> SwapPath;                                     // 9548
  ZField<71> SemaphoreDirectory;                           // 9619
  ZField<71> SecureFileDirectory;                          // 9690
  ZField<71> UnsecureFileDirectory;                        // 9761
  // The previous directory ends at 9832, so 71 bytes are skipped before this one.
  ZField<71> NodelistDirectory;                            // 9903
  std::uint16_t Country = 0;                               // 9974
  std::int32_t SharedFlags = 0;                            // 10064
  std::uint8_t BlackoutTimer = 0;                          // 10068
  // Ten entries of 45 bytes make 450, which leads from 10069 to the exit checksum at 10519.
  std::array<UserEntry, 10> Users;                         // 10069, [1..10] as [0..9]
  std::int32_t ExitPasswordCrc = 0;                        // 10519
  std::int32_t ExitFlags = 0;                              // 10523
  // 120 bytes are skipped before this table. Its 20 entries of 30 bytes end at 11247, and another
  // 206 bytes are skipped before the serial number.
  std::array<DomainEntry, 20> Domains;                     // 10647, [1..20] as [0..19]
  ZField<90> SerialNumber;                                 // 11453, up to 90
  ZField<41> ModemInitializationString;                    // 11543
  std::uint16_t ScrollBufferSize = 0;                      // 11584, kilobytes
  std::uint8_t DefaultTerminalEmulation = 0;               // 11586
  std::uint8_t DefaultProtocol = 0;                        // 11587
  std::array<ZField<31>, 12> ShiftKeys;                    // 11588, [1..12] as [0..11]
  std::array<ZField<31>, 12> ControlKeys;                  // 11960, [1..12] as [0..11]
  ZField<60> DownloadDirectory;                            // 12332
  // Bounded by RedialWait: 12964 - 12392 = 572.
  ZField<572> UploadDirectory;                             // 12392, up to 572
  std::uint8_t RedialWait = 0;                             // 12964
  std::int32_t TerminalBehavior = 0;                       // 12965
  std::int32_t DirectoryPasswordCrc = 0;                   // 12969
  ZField<856> ExternalEditor;                              // 12973, up to 856
  // Unlike the tables numbered from 1, this one counts from 0, so index and number agree. 21
  // addresses of 8 bytes lead from 13829 to 13997.
  std::array<FidoAddress, 21> SystemAkas;                  // 13829, [0..20]
  std::uint8_t PrinterPort = 0;                            // 13997
  std::uint8_t PrinterBaud = 0;                            // 13998
  std::uint8_t StopBits = 0;                               // 13999
  std::uint8_t DataBits = 0;                               // 14000
  std::uint8_t Parity = 0;                                 // 14001
  std::uint8_t PageLength = 0;                             // 14002
  std::int32_t PrinterBehavior = 0;                        // 14003
  ZField<71> PrinterInitialization;                        // 14007
  ZField<71> PrinterReset;                                 // 14078
  ZField<31> BoldTypeOn;                                   // 14149
  ZField<31> BoldTypeOff;                                  // 14180
  ZField<31> UnderlineOn;                                  // 14211
  ZField<31> UnderlineOff;                                 // 14242
  ZField<31> ItalicsOn;                                    // 14273
  ZField<31> ItalicsOff;                                   // 14304
  std::uint8_t PageWidth = 0;                              // 14335
  std::uint8_t LeftMargin = 0;                             // 14336
  std::uint8_t BottomMargin = 0;                           // 14337
  std::uint8_t TopMargin = 0;                              // 14338
  // Bytes 14339 to 14633 are skipped before this field, which is bounded by the end of the record.
  ZField<65> PrinterType;                                  // 14634, up to 65
};

// Decodes a whole record; empty when fewer than 14699 bytes are given.
// Bytes past the record are not looked at.
std::optional<SysConfig> ParseSysConfig(std::span<const std::uint8_t> bytes);

// FD.Sys's name as it is, however long the InterMail folder.
inline constexpr std::size_t kWholeName = std::string_view::npos;

// The plain failure: five blanks, the InterMail folder, "FD.Sys Not
// Found!" in light red, exit code 1 (common::FatalNotFound).
[[noreturn]] void SysConfigNotFound(std::string_view interMailDir);
// The same, the cursor given its normal shape before the run ends.
[[noreturn]] void SysConfigNotFoundCursorNormal(std::string_view interMailDir);

// How a program opens FD.Sys: the length its name is cut to (where the
// program holds it in a string of that size), and what it shows when the
// file cannot be opened. `cannotOpen` is given the InterMail folder and ends the run;
// should it return, the run ends with exit code 1 all the same.
struct SysConfigSource {
  std::size_t nameMax = kWholeName;
  void (*cannotOpen)(std::string_view interMailDir) = &SysConfigNotFound;
};

// Opens interMailDir + "FD.Sys" as a file of bytes, read-only, deny none:
// the mailer may hold it open, and a program only reads it. A file that
// cannot be opened ends the run as `source` says.
void OpenSysConfig(platform::DosFile& file, std::string_view interMailDir, const SysConfigSource& source);

// The system folder of an open FD.Sys: its SystemDirectory text with a
// "\" added, as common::AddBackslash makes a folder of it.
std::string SystemFolderOf(platform::DosFile& fdSys);

// Opens FD.Sys, reads the system folder and closes it again.
std::string ReadSystemFolder(std::string_view interMailDir, const SysConfigSource& source);

// Opens FD.Sys, reads one record and closes it. A file that is too short
// ends the run through the run-time error stop (error 100).
SysConfig LoadSysConfig(std::string_view interMailDir, const SysConfigSource& source = {});

}  // namespace sysconfig
