/*
 * Turns the decoded configuration into export lines, in memory only: the append functions add to
 * the caller's Lines and leave writing to others. A section starts with its heading, then sends
 * labels and rendered values through the two Line helpers, or through AppendBitNames for the two
 * bit words. Numbers are shown as stored, without range checks or names for their codes. Unused
 * slots of the tables still get their lines, so the number of lines varies only with the bits set
 * in LogLevel and Audio.
 */
#include "sections.h"

#include <array>

namespace configexport {
namespace {

// The order here is the order of the output lines. A value of 0x8001 gives "Fatal Errors" and then
// "Debug Mode"; bits 10 to 14 have no entry and leave no trace in the export.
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

// Pushes exactly one entry, even for an empty value, which leaves the label standing alone.
void Line(Lines& out, std::string_view name, std::string_view value) {
  out.push_back(Label(name) + std::string(value));
}

// The prefix brings its own "#" or trailing space, as the number is joined to it directly: "User
// #" with 3 becomes "User # 3" before the dots.
void Line(Lines& out, std::string_view prefix, unsigned number, std::string_view value) {
  out.push_back(Label(prefix, number) + std::string(value));
}

// The title is cut after 25 characters or padded to 25.
std::string FunctionKeyValue(const sysconfig::FunctionKeyEntry& key) {
  std::string title = key.Title.Text().substr(0, 25);
  // Padding puts the command at a fixed distance after the title. The number in front is not
  // padded, so a two-digit one moves both a column to the right.
  title.resize(25, ' ');
  return Number(key.Number) + " " + title + key.Command.Text();
}

}  // namespace

// The spans point at constant tables that exist for the whole run, so callers may keep them.
std::span<const BitName> LogLevelNames() { return kLogLevelNames; }
std::span<const BitName> AudioNames() { return kAudioNames; }

void AppendHeader(Lines& out, std::string_view longDate) {
  out.emplace_back();
  out.emplace_back("              Text export of InterMail's Configuration files");
  out.push_back(std::string(26, ' ') + std::string(longDate));
  // A rule of 79 single horizontal lines in code page 437.
  out.emplace_back(79, '\xC4');
}

void AppendMailerSection(Lines& out, const sysconfig::SysConfig& c) {
  // The title line carries its own side bars and must be 34 characters long to meet the box: 32
  // between the corners plus the two bars. Here that is 1 + 5 + 22 + 5 + 1.
  AppendHeading(out, "\xBA     {Mailer Configuration}     \xBA");
  // Takes a finished label rather than going through Line, because the value may spread over
  // several lines.
  AppendBitNames(out, Label("Log Level"), c.LogLevel, kLogLevelNames);
  // Counts from 0, so the labels run from 0 to 10, while the key and string tables below are
  // numbered from 1.
  for (unsigned k = 0; k < c.HiddenDialingPrefix.size(); ++k)
    Line(out, "Hidden Dialing Prefix ", k, c.HiddenDialingPrefix[k].Text());
  Line(out, "Dialing Postfix", c.DialingPostfix.Text());
  // Flag words are printed as one signed decimal, so a word with its top bit set appears negative;
  // all 32 bits set gives -1.
  Line(out, "Flags", SignedNumber(c.MailerFlags));
  Line(out, "Reserved Flags", SignedNumber(c.ReservedFlags));
  // With bits 0 and 6 set the second line is an empty continuation. Bit 6 alone gives the same
  // text as no bit at all.
  AppendBitNames(out, Label("Audio"), c.Audio, kAudioNames);
  Line(out, "Seconds before loading BBS", Number(c.SecondsBeforeLoadingBbs));
  Line(out, "Mail Received Errorlevel", Number(c.MailReceivedErrorlevel));
  Line(out, "Begin", Time(c.BeginTime));
  Line(out, "End", Time(c.EndTime));
  Line(out, "Busy Retries", Number(c.BusyRetries));
  Line(out, "Resend Retries", Number(c.ResendRetries));
  Line(out, "Delay between Retries", Number(c.DelayBetweenRetries));
  Line(out, "File Request Directory List", c.FileRequestDirectoryList.Text());
  Line(out, "File Request Alias List", c.FileRequestAliasList.Text());
  Line(out, "Failed File Request Message", c.FailedFileRequestMessage.Text());
  Line(out, "Allowed Request Types", Number(c.AllowedRequestTypes));
  Line(out, "Maximum Requested Files", Number(c.MaximumRequestedFiles));
  Line(out, "Maximum Request Time", Number(c.MaximumRequestTime));
  Line(out, "Maximum Request Size", Number(c.MaximumRequestSize));
  Line(out, "Minimum Request Baud", Number(c.MinimumRequestBaud));
  Line(out, "File Requests Begin", Time(c.FileRequestsBegin));
  Line(out, "File Requests End", Time(c.FileRequestsEnd));
  Line(out, "File Requests Days", Number(c.FileRequestsDays));
  Line(out, "BBS Software", c.BbsSoftware.Text());
  Line(out, "BBS Banner File", c.BbsBannerFile.Text());
  // n is the number shown and n - 1 the index; the loop takes its limit from the array, so it
  // follows a change of the array's size.
  for (unsigned n = 1; n <= c.FunctionKeys.size(); ++n)
    Line(out, "Function Key #", n, FunctionKeyValue(c.FunctionKeys[n - 1]));
  Line(out, "Mailer Colors", ColourList(c.MailerColors));
  // Padded to two columns, unlike the other single counts in this section: 5 is written as " 5".
  Line(out, "Days to keep history", TwoColumn(c.DaysToKeepHistory));
  // Masked before it reaches the lines, so the plain text never enters the export; only its length
  // shows.
  Line(out, "IM Server Password", Masked(c.ImServerPassword.Text()));
  Line(out, "In Event File Name", c.InEventFileName.Text());
  Line(out, "MailOnly File Name", c.MailOnlyFileName.Text());
  for (unsigned n = 1; n <= c.ExternalMailStrings.size(); ++n) {
    const sysconfig::ExternalMailEntry& entry = c.ExternalMailStrings[n - 1];
    // The label holds the slot's position and the value starts with the number stored in the
    // entry; the two need not agree.
    Line(out, "External Mail String #", n, Number(entry.Number) + " " + entry.Text.Text());
  }
  Line(out, "Audio Begin", Time(c.AudioBegin));
  Line(out, "Audio End", Time(c.AudioEnd));
  Line(out, "Minimum Undialable Cost", Number(c.MinimumUndialableCost));
  Line(out, "Modem Type", c.ModemType.Text());
}

void AppendEditorSection(Lines& out, const sysconfig::SysConfig& c) {
  AppendHeading(out, "\xBA     {Editor Configuration}     \xBA");
  for (unsigned n = 1; n <= c.MacroKeys.size(); ++n) Line(out, "Macro Key #", n, c.MacroKeys[n - 1].Text());
  Line(out, "Right Margin", Number(c.RightMargin));
  Line(out, "Default Message Attributes", Number(c.DefaultMessageAttributes));
  Line(out, "Editor Flags", SignedNumber(c.EditorFlags));
  for (unsigned n = 1; n <= c.OriginLines.size(); ++n) Line(out, "Origin Line #", n, c.OriginLines[n - 1].Text());
  // One line holds all 15 colours, each at least two columns wide with a space between them.
  Line(out, "Editor Colors", ColourList(c.EditorColors));
  Line(out, "Net Behavior", SignedNumber(c.NetBehavior));
  Line(out, "Message Base Directory", c.MessageBaseDirectory.Text());
}

// The password checksums are shown as the signed numbers they are stored as.
void AppendSharedSection(Lines& out, const sysconfig::SysConfig& c) {
  AppendHeading(out, "\xBA     {Shared Configuration}     \xBA");
  Line(out, "System Directory", c.SystemDirectory.Text());
  Line(out, "Netmail Directory", c.NetmailDirectory.Text());
  Line(out, "Swap Path", c.SwapPath.Text());
  Line(out, "Semaphore Directory", c.SemaphoreDirectory.Text());
  Line(out, "Secure File Directory", c.SecureFileDirectory.Text());
  Line(out, "Unsecure File Directory", c.UnsecureFileDirectory.Text());
  Line(out, "Nodelist Directory", c.NodelistDirectory.Text());
  Line(out, "Country", Number(c.Country));
  Line(out, "Flags", SignedNumber(c.SharedFlags));
  Line(out, "Blackout Timer", Number(c.BlackoutTimer));
  // Each of the ten slots gives three lines, used or not. Only the name line is numbered, so the
  // checksum and flags belong to a user purely by following it; keep the three together.
  for (unsigned n = 1; n <= c.Users.size(); ++n) {
    const sysconfig::UserEntry& user = c.Users[n - 1];
    Line(out, "User #", n, user.Name.Text());
    Line(out, "User Password CRC", SignedNumber(user.PasswordCrc));
    Line(out, "User Flags", SignedNumber(user.Flags));
  }
  Line(out, "Exit Password CRC", SignedNumber(c.ExitPasswordCrc));
  Line(out, "Exit Flags", SignedNumber(c.ExitFlags));
  for (unsigned n = 1; n <= c.Domains.size(); ++n) {
    const sysconfig::DomainEntry& domain = c.Domains[n - 1];
    // The zone is not padded, so the names do not line up under each other when zones differ in
    // length.
    Line(out, "Domain #", n, Number(domain.Zone) + " " + domain.Name.Text());
  }
  Line(out, "Serial Number", c.SerialNumber.Text());
  // The addresses are stored after the terminal fields in the record but are exported here, so the
  // order of the export is not the order of the offsets. The point is written even when it is 0.
  for (unsigned k = 0; k < c.SystemAkas.size(); ++k) Line(out, "System AKA #", k, Address(c.SystemAkas[k]));
}

void AppendTerminalSection(Lines& out, const sysconfig::SysConfig& c) {
  // The longer title has four spaces on each side instead of five, which keeps the line at 34
  // characters.
  AppendHeading(out, "\xBA    {Terminal Configuration}    \xBA");
  Line(out, "Modem Initialization String", c.ModemInitializationString.Text());
  Line(out, "Scroll Buffer Size (KB)", Number(c.ScrollBufferSize));
  Line(out, "Default Terminal Emulation", Number(c.DefaultTerminalEmulation));
  Line(out, "Default Protocol", Number(c.DefaultProtocol));
  // Shift and control keys are separate tables of twelve, each numbered from 1 again.
  for (unsigned n = 1; n <= c.ShiftKeys.size(); ++n) Line(out, "Shift Key #", n, c.ShiftKeys[n - 1].Text());
  for (unsigned n = 1; n <= c.ControlKeys.size(); ++n) Line(out, "Control Key #", n, c.ControlKeys[n - 1].Text());
  Line(out, "Download Directory", c.DownloadDirectory.Text());
  Line(out, "Upload Directory", c.UploadDirectory.Text());
  Line(out, "Redial wait", Number(c.RedialWait));
  Line(out, "Terminal Behavior", SignedNumber(c.TerminalBehavior));
  Line(out, "Directory Password CRC", SignedNumber(c.DirectoryPasswordCrc));
  Line(out, "External Editor", c.ExternalEditor.Text());
}

void AppendPrinterSection(Lines& out, const sysconfig::SysConfig& c) {
  // The braced title has 23 characters, an odd count, so the padding is four spaces before it and
  // five after.
  AppendHeading(out, "\xBA    {Printer Configuration}     \xBA");
  Line(out, "Printer Port", Number(c.PrinterPort));
  Line(out, "Baud", Number(c.PrinterBaud));
  Line(out, "Stop Bits", Number(c.StopBits));
  Line(out, "Data Bits", Number(c.DataBits));
  Line(out, "Parity", Number(c.Parity));
  Line(out, "Page Length", Number(c.PageLength));
  Line(out, "Printer Behavior", SignedNumber(c.PrinterBehavior));
  // Printer strings go out byte for byte up to their first zero; control characters in them are
  // not escaped.
  Line(out, "Printer Initialization", c.PrinterInitialization.Text());
  Line(out, "Printer Reset", c.PrinterReset.Text());
  Line(out, "Bold Type On", c.BoldTypeOn.Text());
  Line(out, "Bold Type Off", c.BoldTypeOff.Text());
  Line(out, "Underline On", c.UnderlineOn.Text());
  Line(out, "UnderLine Off", c.UnderlineOff.Text());
  Line(out, "Italics On", c.ItalicsOn.Text());
  Line(out, "Italics Off", c.ItalicsOff.Text());
  Line(out, "Page Width", Number(c.PageWidth));
  Line(out, "Left Margin", Number(c.LeftMargin));
  Line(out, "Bottom Margin", Number(c.BottomMargin));
  Line(out, "Top Margin", Number(c.TopMargin));
  Line(out, "Printer Type", c.PrinterType.Text());
}

}  // namespace configexport
