/*
 * Writes the export's header and its five sections of FD.Sys settings into the export's text. A
 * section begins with its heading and then puts out its fields one after another, so the order of
 * the statements is the order of the lines in IntrMail.TCF. Single values are appended to the line
 * that NewLine begins, and CR LF follows at the end of the statement. Bit sets go through
 * AppendBitNames, which takes the whole label and may write several lines. The two name tables can
 * also be had from outside through their accessors.
 */
#include "scrivane/sections.h"

#include <array>

namespace scrivane {
namespace {

// The bit number stands beside the name because the set has a gap: bits 10 to 14 have no entry and
// go unmentioned when set. A value of 0x8003 gives Fatal Errors, Errors and Debug Mode, in table
// order.
constexpr std::array<BitName, 11> kLogLevelNames = {{
    {0, "Fatal Errors"},
    {1, "Errors"},
    {2, "Log Brief Errors"},
    {3, "Accounting Information"},
    {4, "Transfer Information"},
    {5, "Trivial Information"},
    {6, "Transfer Efficiencies"},
    {7, "Modem Responses"},
    {8, "Routing Information"},
    {9, "Session Information"},
    {15, "Debug Mode"},
}};

// Bit 6 has no name of its own: its line is the label or prefix alone.
constexpr std::array<BitName, 9> kAudioNames = {{
    {0, "Clock noise"},
    {1, "Incoming uncompressed mail"},
    {2, "Incoming crash mail"},
    {3, "Inbound call"},
    {4, "Incoming BBS call"},
    {5, "Mail waiting"},
    {6, ""},
    {7, "Outbound connection"},
    {8, "Errors"},
}};

// The title is cut after 25 characters or padded to 25.
void AppendFunctionKey(std::string& line, const sysconfig::FunctionKeyEntry& key) {
  AppendNumber(line, key.Number);
  line += ' ';
  // The cut must come before the padding below: with at most 25 characters left, 25 - title.size()
  // cannot wrap round. A 4-character title gets 21 blanks, a 30-character one none.
  std::string_view title = key.Title.View().substr(0, 25);
  line += title;
  line.append(25 - title.size(), ' ');
  line += key.Command.View();
}

// A number, a blank and a text: the numbered entries of the lists.
void AppendNumbered(std::string& line, std::uint32_t number, std::string_view text) {
  // The number is not padded, so the text begins one column further right from 10 on. An empty
  // text still leaves the number and a blank.
  AppendNumber(line, number);
  line += ' ';
  line += text;
}

}  // namespace

// The span points into a constant table that lasts for the whole run, so a caller may keep it.
std::span<const BitName> LogLevelNames() { return kLogLevelNames; }
std::span<const BitName> AudioNames() { return kAudioNames; }

// The date arrives as finished text. No blank line follows the rule, because the next heading
// begins with its own.
void AppendHeader(Text& out, std::string_view longDate) {
  out += kLineEnd;
  AppendLine(out, "              Text export of InterMail's Configuration files");
  out.append(26, ' ');
  AppendLine(out, longDate);
  // Code page 437's single horizontal line, one byte per column, so the rule is 79 columns wide.
  out.append(79, '\xC4');
  out += kLineEnd;
}

void AppendMailerSection(Text& out, const sysconfig::SysConfig& c) {
  // The title line brings its own side walls and must be 34 characters to fit the box, two corners
  // and 32 bars: here 1 + 5 + 22 + 5 + 1. Another name in the braces needs its blanks adjusted.
  AppendHeading(out, "\xBA     {Mailer Configuration}     \xBA");
  AppendBitNames(out, Label("Log Level"), c.LogLevel, kLogLevelNames);
  // Numbered from 0, unlike the lists below that count from 1, so `k` is both label number and
  // index. The prefix has 22 characters and the number takes 2, which leaves 3 dots.
  for (unsigned k = 0; k < c.HiddenDialingPrefix.size(); ++k)
    NewLine(out, "Hidden Dialing Prefix ", k).text += c.HiddenDialingPrefix[k].View();
  NewLine(out, "Dialing Postfix").text += c.DialingPostfix.View();
  // A negative value keeps its minus sign this way; through AppendNumber, -1 would come out as
  // 4294967295.
  AppendSignedNumber(NewLine(out, "Flags").text, c.MailerFlags);
  AppendSignedNumber(NewLine(out, "Reserved Flags").text, c.ReservedFlags);
  // A value of 0x0041 gives Clock noise and then a line of 27 blanks and ": ", as the name of bit
  // 6 is empty.
  AppendBitNames(out, Label("Audio"), c.Audio, kAudioNames);
  AppendNumber(NewLine(out, "Seconds before loading BBS").text, c.SecondsBeforeLoadingBbs);
  AppendNumber(NewLine(out, "Mail Received Errorlevel").text, c.MailReceivedErrorlevel);
  AppendTime(NewLine(out, "Begin").text, c.BeginTime);
  AppendTime(NewLine(out, "End").text, c.EndTime);
  AppendNumber(NewLine(out, "Busy Retries").text, c.BusyRetries);
  AppendNumber(NewLine(out, "Resend Retries").text, c.ResendRetries);
  AppendNumber(NewLine(out, "Delay between Retries").text, c.DelayBetweenRetries);
  // This label has exactly 27 characters and so gets no dots. A longer one would push its value
  // out of line with the others.
  NewLine(out, "File Request Directory List").text += c.FileRequestDirectoryList.View();
  NewLine(out, "File Request Alias List").text += c.FileRequestAliasList.View();
  NewLine(out, "Failed File Request Message").text += c.FailedFileRequestMessage.View();
  AppendNumber(NewLine(out, "Allowed Request Types").text, c.AllowedRequestTypes);
  AppendNumber(NewLine(out, "Maximum Requested Files").text, c.MaximumRequestedFiles);
  AppendNumber(NewLine(out, "Maximum Request Time").text, c.MaximumRequestTime);
  AppendNumber(NewLine(out, "Maximum Request Size").text, c.MaximumRequestSize);
  AppendNumber(NewLine(out, "Minimum Request Baud").text, c.MinimumRequestBaud);
  AppendTime(NewLine(out, "File Requests Begin").text, c.FileRequestsBegin);
  AppendTime(NewLine(out, "File Requests End").text, c.FileRequestsEnd);
  AppendNumber(NewLine(out, "File Requests Days").text, c.FileRequestsDays);
  NewLine(out, "BBS Software").text += c.BbsSoftware.View();
  NewLine(out, "BBS Banner File").text += c.BbsBannerFile.View();
  // `n` counts from 1 for the label, so the index is n - 1; starting the loop at 0 would read
  // outside the table.
  for (unsigned n = 1; n <= c.FunctionKeys.size(); ++n)
    AppendFunctionKey(NewLine(out, "Function Key #", n).text, c.FunctionKeys[n - 1]);
  // One line with a blank between two-column numbers: 7, 15 and 112 give " 7 15 112".
  AppendColourList(NewLine(out, "Mailer Colors").text, c.MailerColours);
  AppendTwoColumn(NewLine(out, "Days to keep history").text, c.DaysToKeepHistory);
  // Goes through AppendMasked, not `+=` like the texts around it, so that the password itself
  // stays out of the export. An empty one leaves the label alone.
  AppendMasked(NewLine(out, "IM Server Password").text, c.ImServerPassword.View());
  NewLine(out, "In Event File Name").text += c.InEventFileName.View();
  NewLine(out, "MailOnly File Name").text += c.MailOnlyFileName.View();
  // Two numbers stand on this line: `n` in the label is the place in the list, entry.Number is
  // what the entry itself holds. They are not compared.
  for (unsigned n = 1; n <= c.ExternalMailStrings.size(); ++n) {
    const sysconfig::ExternalMailEntry& entry = c.ExternalMailStrings[n - 1];
    AppendNumbered(NewLine(out, "External Mail String #", n).text, entry.Number, entry.Text.View());
  }
  AppendTime(NewLine(out, "Audio Begin").text, c.AudioBegin);
  AppendTime(NewLine(out, "Audio End").text, c.AudioEnd);
  AppendNumber(NewLine(out, "Minimum Undialable Cost").text, c.MinimumUndialableCost);
  NewLine(out, "Modem Type").text += c.ModemType.View();
}

void AppendEditorSection(Text& out, const sysconfig::SysConfig& c) {
  AppendHeading(out, "\xBA     {Editor Configuration}     \xBA");
  // An empty macro still gets its label, so the number of lines follows the size of the table, not
  // its contents.
  for (unsigned n = 1; n <= c.MacroKeys.size(); ++n) NewLine(out, "Macro Key #", n).text += c.MacroKeys[n - 1].View();
  AppendNumber(NewLine(out, "Right Margin").text, c.RightMargin);
  AppendNumber(NewLine(out, "Default Message Attributes").text, c.DefaultMessageAttributes);
  AppendSignedNumber(NewLine(out, "Editor Flags").text, c.EditorFlags);
  for (unsigned n = 1; n <= c.OriginLines.size(); ++n) NewLine(out, "Origin Line #", n).text += c.OriginLines[n - 1].View();
  AppendColourList(NewLine(out, "Editor Colors").text, c.EditorColours);
  AppendSignedNumber(NewLine(out, "Net Behavior").text, c.NetBehavior);
  NewLine(out, "Message Base Directory").text += c.MessageBaseDirectory.View();
}

// The password checksums are shown as the signed numbers they are stored as.
void AppendSharedSection(Text& out, const sysconfig::SysConfig& c) {
  AppendHeading(out, "\xBA     {Shared Configuration}     \xBA");
  NewLine(out, "System Directory").text += c.SystemDirectory.View();
  NewLine(out, "Netmail Directory").text += c.NetmailDirectory.View();
  NewLine(out, "Swap Path").text += c.SwapPath.View();
  NewLine(out, "Semaphore Directory").text += c.SemaphoreDirectory.View();
  NewLine(out, "Secure File Directory").text += c.SecureFileDirectory.View();
  NewLine(out, "Unsecure File Directory").text += c.UnsecureFileDirectory.View();
  NewLine(out, "Nodelist Directory").text += c.NodelistDirectory.View();
  AppendNumber(NewLine(out, "Country").text, c.Country);
  // The mailer section has a line with the same label, so the section it stands in tells the two
  // apart.
  AppendSignedNumber(NewLine(out, "Flags").text, c.SharedFlags);
  AppendNumber(NewLine(out, "Blackout Timer").text, c.BlackoutTimer);
  // Three lines per user, of which the first alone is numbered. The CRC and flags lines belong to
  // the User # line above them, so the three statements must stay together and in this order.
  for (unsigned n = 1; n <= c.Users.size(); ++n) {
    const sysconfig::UserEntry& user = c.Users[n - 1];
    NewLine(out, "User #", n).text += user.Name.View();
    AppendSignedNumber(NewLine(out, "User Password CRC").text, user.PasswordCrc);
    AppendSignedNumber(NewLine(out, "User Flags").text, user.Flags);
  }
  AppendSignedNumber(NewLine(out, "Exit Password CRC").text, c.ExitPasswordCrc);
  AppendSignedNumber(NewLine(out, "Exit Flags").text, c.ExitFlags);
  for (unsigned n = 1; n <= c.Domains.size(); ++n) {
    const sysconfig::DomainEntry& domain = c.Domains[n - 1];
    // The number before the name is the domain's zone, not its place in the list, which the label
    // shows: zone 2 named abc gives "2 abc".
    AppendNumbered(NewLine(out, "Domain #", n).text, domain.Zone, domain.Name.View());
  }
  NewLine(out, "Serial Number").text += c.SerialNumber.View();
  // Counted from 0 like the dialing prefixes. A point of 0 is written too, as in 2:5/7.0.
  for (unsigned k = 0; k < c.SystemAkas.size(); ++k) AppendAddress(NewLine(out, "System AKA #", k).text, c.SystemAkas[k]);
}

void AppendTerminalSection(Text& out, const sysconfig::SysConfig& c) {
  AppendHeading(out, "\xBA    {Terminal Configuration}    \xBA");
  NewLine(out, "Modem Initialization String").text += c.ModemInitializationString.View();
  AppendNumber(NewLine(out, "Scroll Buffer Size (KB)").text, c.ScrollBufferSize);
  AppendNumber(NewLine(out, "Default Terminal Emulation").text, c.DefaultTerminalEmulation);
  AppendNumber(NewLine(out, "Default Protocol").text, c.DefaultProtocol);
  // Shift and control keys are separate tables, and each loop takes its bound from the one it
  // reads, so their sizes may differ.
  for (unsigned n = 1; n <= c.ShiftKeys.size(); ++n) NewLine(out, "Shift Key #", n).text += c.ShiftKeys[n - 1].View();
  for (unsigned n = 1; n <= c.ControlKeys.size(); ++n) NewLine(out, "Control Key #", n).text += c.ControlKeys[n - 1].View();
  NewLine(out, "Download Directory").text += c.DownloadDirectory.View();
  NewLine(out, "Upload Directory").text += c.UploadDirectory.View();
  AppendNumber(NewLine(out, "Redial wait").text, c.RedialWait);
  AppendSignedNumber(NewLine(out, "Terminal Behavior").text, c.TerminalBehavior);
  // Written signed, like the password checksums of the shared section.
  AppendSignedNumber(NewLine(out, "Directory Password CRC").text, c.DirectoryPasswordCrc);
  NewLine(out, "External Editor").text += c.ExternalEditor.View();
}

void AppendPrinterSection(Text& out, const sysconfig::SysConfig& c) {
  // The name in braces has 23 characters, an odd number, so the blanks are split 4 and 5 to reach
  // 34.
  AppendHeading(out, "\xBA    {Printer Configuration}     \xBA");
  AppendNumber(NewLine(out, "Printer Port").text, c.PrinterPort);
  AppendNumber(NewLine(out, "Baud").text, c.PrinterBaud);
  AppendNumber(NewLine(out, "Stop Bits").text, c.StopBits);
  AppendNumber(NewLine(out, "Data Bits").text, c.DataBits);
  AppendNumber(NewLine(out, "Parity").text, c.Parity);
  AppendNumber(NewLine(out, "Page Length").text, c.PageLength);
  AppendSignedNumber(NewLine(out, "Printer Behavior").text, c.PrinterBehavior);
  // The printer texts are appended as View gives them, without quoting or escaping, so a control
  // character in one would reach the export unchanged.
  NewLine(out, "Printer Initialization").text += c.PrinterInitialization.View();
  NewLine(out, "Printer Reset").text += c.PrinterReset.View();
  NewLine(out, "Bold Type On").text += c.BoldTypeOn.View();
  NewLine(out, "Bold Type Off").text += c.BoldTypeOff.View();
  NewLine(out, "Underline On").text += c.UnderlineOn.View();
  NewLine(out, "UnderLine Off").text += c.UnderlineOff.View();
  NewLine(out, "Italics On").text += c.ItalicsOn.View();
  NewLine(out, "Italics Off").text += c.ItalicsOff.View();
  AppendNumber(NewLine(out, "Page Width").text, c.PageWidth);
  AppendNumber(NewLine(out, "Left Margin").text, c.LeftMargin);
  AppendNumber(NewLine(out, "Bottom Margin").text, c.BottomMargin);
  AppendNumber(NewLine(out, "Top Margin").text, c.TopMargin);
  NewLine(out, "Printer Type").text += c.PrinterType.View();
}

}  // namespace scrivane
