// C:\IM\FD.Sys, the mailer's main configuration: one record of 14699
// bytes. The record starts patterned, so the bytes the mailer keeps for
// itself are never zero; every field the suite reads is written below.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "samplesys/sample_layout.h"

namespace samplesys {
namespace {

// Besides setting the record's length, this bounds the last field: PrinterType starts at 14634 and
// has the remaining 65 bytes.
constexpr std::size_t kFdSysSize = 14699;

// Takes two bytes, hour first: 02:30 at 1053 puts 2 there and 30 at 1054, so the next time starts
// at 1055.
void TimeOfDay(Bytes& b, std::size_t at, std::uint8_t hour, std::uint8_t minute) {
  b.U8(at, hour).U8(at + 1, minute);
}

// An array of ZString entries: the given texts first, the rest empty.
void ZArray(Bytes& b, std::size_t first, std::size_t field, std::size_t count,
            const std::vector<std::string>& texts) {
  // Entry k starts at first + field * k. Missing texts are written as empty entries so that the
  // pattern cannot pass for text; texts beyond count are left out.
  for (std::size_t k = 0; k < count; ++k) ZPad(b, first + field * k, k < texts.size() ? texts[k] : "", field);
}

// The array of 11 entries of 31 bytes runs from 84 to 425, where the postfix starts. Bytes 468 to
// 1052 are not written and keep the pattern.
void PutDialing(Bytes& b) {
  b.U16(82, 0x81BF);  // LogLevel
  ZArray(b, 84, 31, 11, {"ATDT", "ATDT*70,", "ATX3DT", "ATDP", "ATDT0W"});
  ZPad(b, 425, "|", 31);  // DialingPostfix
  b.U32(456, 0x0004A21F);  // MailerFlags
  b.U32(460, 0x00000100);  // ReservedFlags
  b.U16(464, 0x013D);      // Audio
  b.U8(466, 3);            // SecondsBeforeLoadingBbs
  b.U8(467, 100);          // MailReceivedErrorlevel
  TimeOfDay(b, 1053, 2, 30);  // BeginTime
  TimeOfDay(b, 1055, 3, 30);  // EndTime
  b.U8(1057, 10);  // BusyRetries
  b.U8(1058, 3);   // ResendRetries
  b.U8(1059, 60);  // DelayBetweenRetries
}

// These fields lie end to end from 1060 to 1368, where the function keys begin, so a changed width
// here would run into its neighbour.
void PutFileRequests(Bytes& b) {
  ZPad(b, 1060, kRequestDirList, 71);
  ZPad(b, 1131, kRequestAliasList, 71);
  ZPad(b, 1202, kFailedRequestText, 71);
  b.U8(1273, 7);       // AllowedRequestTypes
  b.U8(1274, 15);      // MaximumRequestedFiles
  b.U16(1275, 20);     // MaximumRequestTime
  b.U16(1277, 2048);   // MaximumRequestSize
  b.U16(1279, 2400);   // MinimumRequestBaud
  TimeOfDay(b, 1281, 0, 0);    // FileRequestsBegin
  TimeOfDay(b, 1283, 23, 59);  // FileRequestsEnd
  b.U8(1285, 0x7F);            // FileRequestsDays
  ZPad(b, 1286, "RA 2.02", 11);  // BbsSoftware
  ZPad(b, 1297, "C:\\RA\\TXTFILES\\BANNER.ASC", 71);
}

void PutFunctionKeys(Bytes& b) {
  struct Key {
    std::string_view command, title;
    std::uint8_t number;
  };
  static constexpr Key kKeys[] = {
      {"C:\\RA\\RA.EXE -L", "Local Logon", 101},
      {"C:\\RA\\RACONFIG.EXE", "BBS Setup", 102},
      {"C:\\GE\\GECHO.EXE TOSS", "Toss Mail", 103},
      {"C:\\FMAIL\\FMAIL.EXE SCAN", "Scan Mail", 104},
      {"C:\\IM\\IMSETUP.EXE", "Mailer Setup", 105},
      {"COMMAND.COM", "DOS Shell", 106},
      {"C:\\UTIL\\QEDIT.EXE C:\\IM\\SYSTEM\\ALIAS.LST", "Edit Request Aliases", 107},
      {"C:\\IM\\NODECOMP.EXE", "Compile Nodelist", 108},
  };
  for (std::size_t n = 0; n < 24; ++n) {
    // A slot is 61 bytes of command, 26 of title and 1 of number, 88 in all. Slot 1 is at 1456,
    // and the 24 slots end at 3480, where the colours start.
    const std::size_t at = 1368 + 88 * n;
    // The table has eight keys; the other 16 slots get empty texts and number 0 in place of the
    // pattern, and the table is not read past its end.
    const Key key = n < std::size(kKeys) ? kKeys[n] : Key{"", "", 0};
    ZPad(b, at, key.command, 61);
    ZPad(b, at + 61, key.title, 26);
    b.U8(at + 87, key.number);
  }
}

void PutScreenAndEvents(Bytes& b) {
  static constexpr std::uint8_t kMailerColours[11] = {0x1F, 0x1E, 0x17, 0x3F, 0x70, 0x4F, 0x1B, 0x2F, 0x13, 0x1A, 0x5E};
  for (std::size_t i = 0; i < 11; ++i) b.U8(3480 + i, kMailerColours[i]);
  b.U8(3491, 14);                        // DaysToKeepHistory
  ZPad(b, 3492, "harbour-9", 21);        // ImServerPassword, made up for the sample
  ZPad(b, 3513, "C:\\IM\\SYSTEM\\INEVENT.BAT", 71);
  ZPad(b, 3584, "C:\\IM\\SYSTEM\\MAILONLY.TXT", 71);
  static constexpr std::string_view kExternal[] = {"+FCON", "CONNECT FAX", "FAX", "CONNECT TERM"};
  // Runs parallel to kExternal: "FAX" goes with 22. The 4 in the loop below is the length of both
  // tables and must change with them.
  static constexpr std::uint8_t kExternalLevels[] = {20, 21, 22, 30};
  for (std::size_t n = 0; n < 10; ++n) {
    // Forty bytes of text and one of level make 41, so ten entries fill 3655 to 4064, right up to
    // AudioBegin.
    const std::size_t at = 3655 + 41 * n;
    ZPad(b, at, n < 4 ? kExternal[n] : "", 40);
    b.U8(at + 40, n < 4 ? kExternalLevels[n] : 0);
  }
  TimeOfDay(b, 4065, 8, 0);   // AudioBegin
  TimeOfDay(b, 4067, 22, 0);  // AudioEnd
  b.U16(4069, 999);           // MinimumUndialableCost
  // Bytes 4071 to 5027 are skipped and stay patterned. This field ends at 5089, where the editor's
  // texts begin.
  ZPad(b, 5028, "USRobotics Courier HST Dual Standard", 61);  // ModemType
}

void PutEditor(Bytes& b) {
  // 24 entries of 61 bytes end at 6553, the offset of RightMargin; the 18 without a text are
  // written empty.
  ZArray(b, 5089, 61, 24,
         {Cp("Björn Lindqvist"), "2:2421/42", "Harbour Light BBS", Cp("Bräkenholm, Sweden"),
          "Please resend, the packet arrived damaged.", "Thanks for the file!"});
  b.U8(6553, 72);        // RightMargin
  b.U16(6554, 0x0101);   // DefaultMessageAttributes
  b.U32(6556, 0x0000001D);  // EditorFlags
  // 20 entries of 61 bytes reach 7780, where the 15 colours follow, and those end at NetBehavior.
  ZArray(b, 6560, 61, 20,
         {Cp("Harbour Light BBS - Bräkenholm, Sweden"), "Harbour Light: where the netmail comes ashore",
          "Running InterMail beside RemoteAccess", Cp("Fiskevägen 7, Bräkenholm - 24h online")});
  static constexpr std::uint8_t kEditorColours[15] = {0x1F, 0x1E, 0x1B, 0x1A, 0x17, 0x70, 0x4F, 0x3F,
                                                     0x2F, 0x13, 0x1C, 0x5F, 0x0F, 0x07, 0x71};
  for (std::size_t i = 0; i < 15; ++i) b.U8(7780 + i, kEditorColours[i]);
  b.U32(7795, 0x00000312);  // NetBehavior
}

void PutDirectories(Bytes& b) {
  // MessageBaseDirectory may run up to offset 9405; behind its terminator
  // the pattern stays.
  b.Z(8311, "C:\\IM\\MSGBASE\\", 9406 - 8311);
  ZPad(b, 9406, kSystemDir, 71);
  ZPad(b, 9477, "C:\\IM\\NETMAIL\\", 71);
  ZPad(b, 9548, "C:\\IM\\SWAP\\", 71);
  ZPad(b, 9619, "C:\\IM\\SEMAPHOR\\", 71);
  ZPad(b, 9690, "C:\\IM\\INBOUND\\SECURE\\", 71);
  ZPad(b, 9761, "C:\\IM\\INBOUND\\", 71);
  // The directories above follow each other every 71 bytes, but this one leaves a gap: 9832 to
  // 9902 is not written and keeps the pattern.
  ZPad(b, 9903, "C:\\IM\\NODELIST\\", 71);
  b.U16(9974, 46);           // Country
  b.U32(10064, 0x00000041);  // SharedFlags
  b.U8(10068, 5);            // BlackoutTimer
}

void PutUsersAndDomains(Bytes& b) {
  struct User {
    std::string name;
    std::uint32_t password_crc, flags;
  };
  const User kUsers[] = {
      {Cp("Björn Lindqvist"), 0x7C3A91E5, 0xFFFFFFFF},
      {"Sysop", 0x2F6B0C41, 0x0000FFFF},
      {Cp("Märta Lindqvist"), 0xA1B2C3D4, 0x00000037},
      {"Point Manager", 0x13579BDF, 0x00000005},
  };
  for (std::size_t n = 0; n < 10; ++n) {
    // Name 37, password CRC 4 and flags 4 make 45 bytes, so ten users end at 10519, where
    // ExitPasswordCrc lies. Slots beyond the table get an empty name and zeros.
    const std::size_t at = 10069 + 45 * n;
    const User user = n < std::size(kUsers) ? kUsers[n] : User{"", 0, 0};
    ZPad(b, at, user.name, 37);
    b.U32(at + 37, user.password_crc);
    b.U32(at + 41, user.flags);
  }
  b.U32(10519, 0x1D4F22A9);  // ExitPasswordCrc
  b.U32(10523, 0x00000003);  // ExitFlags
  struct Domain {
    std::uint16_t zone;
    std::string_view name;
  };
  static constexpr Domain kDomains[] = {{1, "fidonet"}, {2, "fidonet"}, {3, "fidonet"},  {4, "fidonet"},
                                        {5, "fidonet"}, {6, "fidonet"}, {92, "nordnet"}, {99, "harbournet"}};
  // Entries count from 1, so the base 10615 is where an entry 0 would lie and the table is read at
  // n - 1. Entry 8 goes to 10871 with zone 99; entry 20 ends at 11287.
  for (std::size_t n = 1; n <= 20; ++n) {
    const std::size_t at = 10615 + 32 * n;  // entry 1 at 10647; bytes 2..3 stay patterned
    const Domain d = n <= std::size(kDomains) ? kDomains[n - 1] : Domain{0, ""};
    b.U16(at, d.zone);
    ZPad(b, at + 4, d.name, 28);
  }
}

void PutTerminal(Bytes& b) {
  // Where Z is used, the size is the distance to the next field written here, 90 bytes in this
  // case. As with MessageBaseDirectory, the pattern stays behind the terminator.
  b.Z(11453, "IM-229-SE-0815-4711", 11543 - 11453);  // SerialNumber
  ZPad(b, 11543, "ATZ|~AT&C1&D2|", 41);                // ModemInitializationString
  b.U16(11584, 64);  // ScrollBufferSize
  b.U8(11586, 2);    // DefaultTerminalEmulation
  b.U8(11587, 3);    // DefaultProtocol
  // Twelve entries of 31 bytes take 372, so this array ends at 11960, where the next starts, and
  // that one ends at 12332.
  ZArray(b, 11588, 31, 12, {"ATDT031-555-0199|", "ATH0|", "+++", "ATI4|"});
  ZArray(b, 11960, 31, 12, {Cp("Björn Lindqvist"), "harbour", "ATZ|"});
  ZPad(b, 12332, "C:\\IM\\DOWNLOAD\\", 60);
  b.Z(12392, "C:\\IM\\UPLOAD\\", 12964 - 12392);
  b.U8(12964, 30);           // RedialWait
  b.U32(12965, 0x00000005);  // TerminalBehavior
  b.U32(12969, 0x55AA1234);  // DirectoryPasswordCrc
  b.Z(12973, "C:\\UTIL\\QEDIT.EXE", 13829 - 12973);  // ExternalEditor
}

void PutAkas(Bytes& b) {
  struct Address {
    std::uint16_t zone, net, node, point;
  };
  static constexpr Address kAkas[] = {{2, 2421, 42, 0}, {2, 2421, 42, 1}, {92, 601, 12, 0}, {99, 1, 7, 0}};
  // Runs from 0 to 20 inclusive, 21 addresses of 8 bytes, and so ends at 13997, the offset of
  // PrinterPort. Entries past the table are written as zeros, since patterned bytes would read as
  // addresses.
  for (std::size_t k = 0; k <= 20; ++k) {
    const std::size_t at = 13829 + 8 * k;
    const Address a = k < std::size(kAkas) ? kAkas[k] : Address{0, 0, 0, 0};
    b.U16(at, a.zone).U16(at + 2, a.net).U16(at + 4, a.node).U16(at + 6, a.point);
  }
}

void PutPrinter(Bytes& b) {
  b.U8(13997, 1);    // PrinterPort
  b.U8(13998, 7);    // PrinterBaud
  b.U8(13999, 1);    // StopBits
  b.U8(14000, 8);    // DataBits
  b.U8(14001, 0);    // Parity
  b.U8(14002, 66);   // PageLength
  b.U32(14003, 0x00000009);  // PrinterBehavior
  // Printer codes as the set-up screen takes them: ^[ for the escape byte.
  ZPad(b, 14007, "^[@^[x1", 71);  // PrinterInitialization
  ZPad(b, 14078, "^[@", 71);      // PrinterReset
  // This code and the five after it have 31 bytes each and fill 14149 to 14334, up to PageWidth.
  ZPad(b, 14149, "^[E", 31);
  ZPad(b, 14180, "^[F", 31);
  ZPad(b, 14211, "^[-1", 31);
  ZPad(b, 14242, "^[-0", 31);
  ZPad(b, 14273, "^[4", 31);
  ZPad(b, 14304, "^[5", 31);
  b.U8(14335, 80);  // PageWidth
  b.U8(14336, 5);   // LeftMargin
  b.U8(14337, 3);   // BottomMargin
  b.U8(14338, 3);   // TopMargin
  // Bytes 14339 to 14633 keep the pattern; this last field runs to the end of the record.
  b.Z(14634, "Epson FX-80", kFdSysSize - 14634);  // PrinterType
}

}  // namespace

// The pattern has to come first, because it fills the whole record and the Put functions write
// over it. Their ranges do not overlap, so their order among themselves does not matter; they
// follow the offsets to make gaps easier to spot. Saving comes last, when the fields are in place.
void WriteFdSys(SampleTree& tree) {
  Bytes b = Patterned(kFdSysSize);
  PutDialing(b);
  PutFileRequests(b);
  PutFunctionKeys(b);
  PutScreenAndEvents(b);
  PutEditor(b);
  PutDirectories(b);
  PutUsersAndDomains(b);
  PutTerminal(b);
  PutAkas(b);
  PutPrinter(b);
  Save(tree, std::string(kImDir) + "FD.Sys", b);
}

}  // namespace samplesys
