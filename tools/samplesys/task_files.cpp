// SYSTEM\Mailer.nnn and SYSTEM\Modem.nnn for the two tasks of the sample:
// task 1 on a Courier HST, task 2 on a V.34 modem.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "samplesys/sample_layout.h"

namespace samplesys {
namespace {

// One row of WriteMailer's input. The text members are views that own nothing; the rows in
// WriteTaskFiles point at string literals, which outlive each call.
struct MailerTask {
  std::string_view number;  // the three digits of the file names
  std::string_view packets, log, name, location, country, phone, flags;
};

// Source of one 59-byte record at the end of a Modem file: 49 bytes of text, two single bytes,
// then two 32-bit values.
struct ConnectString {
  std::string_view text;
  std::uint8_t number1, number2;
  std::int32_t number3, number4;
};

// The number must match a MailerTask row for both files of a task to share an extension, as "001"
// gives Mailer.001 and Modem.001.
struct ModemTask {
  std::string_view number;
  std::uint32_t flags;
  std::uint8_t port;
  std::uint16_t baud;
  std::string_view init1, init2, init3, name;
  std::vector<ConnectString> connects;
};

// The mailer keeps more after the 302 bytes the suite reads; the sample
// fills that tail with a pattern.
constexpr std::size_t kMailerFileSize = 512;

// Lays the fields end to end, so each offset is the previous offset plus its width: 71 + 71 = 142,
// and the last field ends at 282 + 20 = 302. Changing one width moves everything after it.
void WriteMailer(SampleTree& tree, const MailerTask& t) {
  Bytes b = Patterned(kMailerFileSize);
  ZPad(b, 0, t.packets, 71);
  ZPad(b, 71, t.log, 71);
  ZPad(b, 142, t.name, 50);
  // Location alone goes through Cp; it is the field whose sample text holds a non-ASCII letter.
  ZPad(b, 192, Cp(t.location), 40);
  ZPad(b, 232, t.country, 26);
  ZPad(b, 258, t.phone, 24);
  ZPad(b, 282, t.flags, 20);
  Save(tree, std::string(kSystemDir) + "Mailer." + std::string(t.number), b);
}

// Builds a fixed 819-byte head, then appends one record per connect string, so the file size
// depends on the table: six entries for task 1 give 819 + 6 * 59 = 1173 bytes.
void WriteModem(SampleTree& tree, const ModemTask& t) {
  Bytes b = Patterned(819);
  b.U32(0, t.flags);
  b.U8(4, t.port);
  b.U16(5, t.baud);
  b.U8(7, 10);  // ModemDelay
  b.U8(8, 1);   // AnswerDelay
  // Begin 0, 0 and end 23, 59 make the answer window span the whole day.
  b.U8(9, 0).U8(10, 0);    // ModemAnswerBegin
  b.U8(11, 23).U8(12, 59);  // ModemAnswerEnd
  ZPad(b, 13, "~~~+++~~~", 11);  // EscapeString
  ZPad(b, 24, "ATH1|", 11);      // OffHookString
  ZPad(b, 35, "ATO|", 11);       // ReturnOnlineString
  ZPad(b, 46, t.init1, 50);
  ZPad(b, 96, t.init2, 50);
  ZPad(b, 146, t.init3, 50);
  ZPad(b, 196, "ATZ|", 50);      // ResetString
  ZPad(b, 246, "ATH1M0|", 50);   // DownString
  ZPad(b, 296, "ATH0|", 11);     // HangupString
  ZPad(b, 307, "ATDT", 11);      // DialString
  ZPad(b, 318, "ATA|", 11);      // ModemAnswerString
  ZPad(b, 329, "ATX4DT", 31);    // Prefix
  ZPad(b, 360, "|", 31);         // Postfix
  ZPad(b, 391, "ERROR", 16);
  ZPad(b, 407, "BUSY", 16);
  ZPad(b, 423, "NO CARRIER", 16);
  ZPad(b, 439, "OK", 16);
  ZPad(b, 455, "RING", 16);
  ZPad(b, 471, "NO DIAL TONE", 16);
  ZPad(b, 487, "NO ANSWER", 16);
  ZPad(b, 503, "VOICE", 16);
  // 519..646 belong to the mailer and keep the pattern.
  ZPad(b, 647, t.name, 51);
  // The count must equal the number of records appended below, so both come from t.connects; the
  // 16-bit field limits it to 65535.
  b.U16(698, static_cast<std::uint16_t>(t.connects.size()));
  ZPad(b, 700, "C:\\IM\\SYSTEM\\DIAL.CTL", 119);
  for (const ConnectString& c : t.connects) {
    Bytes e(59);
    ZPad(e, 0, c.text, 49);
    e.U8(49, c.number1).U8(50, c.number2);
    // The cast keeps the bit pattern of negative values: the -1 in "CONNECT 2400/NONE" is stored
    // as FFFFFFFF by the next call.
    e.U32(51, static_cast<std::uint32_t>(c.number3));
    e.U32(55, static_cast<std::uint32_t>(c.number4));
    b.Append(e);
  }
  Save(tree, std::string(kSystemDir) + "Modem." + std::string(t.number), b);
}

}  // namespace

void WriteTaskFiles(SampleTree& tree) {
  const MailerTask kMailers[] = {
      {"001", "C:\\IM\\PACKETS\\", "C:\\IM\\LOG\\TASK1.LOG", "Harbour Light BBS", "Bräkenholm, Sweden", "Sweden",
       "46-31-555-0142", "CM,XA,HST,V32B,V42B"},
      {"002", "C:\\IM\\PACKETS\\", "C:\\IM\\LOG\\TASK2.LOG", "Harbour Light BBS, line 2", "Bräkenholm, Sweden",
       "Sweden", "46-31-555-0143", "XA,V34,V42B"},
  };
  for (const MailerTask& t : kMailers) WriteMailer(tree, t);

  // Row order here is the record order in the file, since WriteModem appends the connects as
  // listed.
  const ModemTask kModems[] = {
      {"001", 0x00000E05, 1, 38400, "ATZ|", "AT&C1&D2S0=0X4|", "ATS7=60|", "USRobotics Courier HST Dual Standard",
       {{"CONNECT 16800/ARQ/HST/V42BIS", 6, 0, 16800, 0},
        {"CONNECT 14400/ARQ/V32/LAPM/V42BIS", 5, 0, 14400, 0},
        {"CONNECT 9600/ARQ", 4, 0, 9600, 0},
        {"CONNECT 2400", 2, 0, 2400, 0},
        {"+FCON", 9, 1, 14400, 20},
        {"CONNECT FAX", 9, 1, 9600, 21}}},
      {"002", 0x00000C01, 2, 57600, "ATZ|", "AT&F&C1&D2S0=0W2|", "", "ZyXEL U-1496E Plus",
       {{"CONNECT 28800/ARQ/V34/LAPM/V42BIS", 7, 0, 28800, 0},
        {"CONNECT 19200/ARQ/ZYX/V42BIS", 6, 1, 19200, 0},
        {"CONNECT 2400/NONE", 2, 0, 2400, -1},
        {"CONNECT FAX", 9, 1, 14400, 21}}},
  };
  for (const ModemTask& t : kModems) WriteModem(tree, t);
}

}  // namespace samplesys
