#include "common/sysconfig.h"

#include <cstring>
#include <vector>

#include "common/frame.h"
#include "common/platform/dos_error.h"
#include "common/platform/dos_file.h"
#include "common/platform/program.h"
#include "common/record_fields.h"

namespace sysconfig {
namespace {

using Reader = record::Fixed<kRecordSize>;

// The entries lie back to back, N bytes each. Eleven entries of 31 bytes at 84 take 341 bytes and
// end where DialingPostfix starts, at 425.
template <std::size_t N, std::size_t Count>
std::array<ZField<N>, Count> ZArray(const Reader& r, std::size_t at) {
  std::array<ZField<N>, Count> a;
  for (std::size_t k = 0; k < Count; ++k) a[k] = r.Z<N>(at + N * k);
  return a;
}

}  // namespace

std::optional<SysConfig> ParseSysConfig(std::span<const std::uint8_t> bytes) {
  if (bytes.size() < kRecordSize) return std::nullopt;
  Reader r(bytes.first(kRecordSize));
  SysConfig c;
  c.LogLevel = r.U16(82);
  c.HiddenDialingPrefix = ZArray<31, 11>(r, 84);
  c.DialingPostfix = r.Z<31>(425);
  c.MailerFlags = r.I32(456);
  c.ReservedFlags = r.I32(460);
  c.Audio = r.U16(464);
  c.SecondsBeforeLoadingBbs = r.U8(466);
  c.MailReceivedErrorlevel = r.U8(467);
  c.BeginTime = r.Time(1053);
  c.EndTime = r.Time(1055);
  c.BusyRetries = r.U8(1057);
  c.ResendRetries = r.U8(1058);
  c.DelayBetweenRetries = r.U8(1059);
  c.FileRequestDirectoryList = r.Z<71>(1060);
  c.FileRequestAliasList = r.Z<71>(1131);
  c.FailedFileRequestMessage = r.Z<71>(1202);
  c.AllowedRequestTypes = r.U8(1273);
  c.MaximumRequestedFiles = r.U8(1274);
  c.MaximumRequestTime = r.U16(1275);
  c.MaximumRequestSize = r.U16(1277);
  c.MinimumRequestBaud = r.U16(1279);
  c.FileRequestsBegin = r.Time(1281);
  c.FileRequestsEnd = r.Time(1283);
  c.FileRequestsDays = r.U8(1285);
  c.BbsSoftware = r.Z<11>(1286);
  c.BbsBannerFile = r.Z<71>(1297);
  for (std::size_t n = 0; n < 24; ++n) {
    std::size_t at = 1368 + 88 * n;
    c.FunctionKeys[n].Command = r.Z<61>(at);
    c.FunctionKeys[n].Title = r.Z<26>(at + 61);
    c.FunctionKeys[n].Number = r.U8(at + 87);
  }
  c.MailerColours = r.Bytes<11>(3480);
  c.DaysToKeepHistory = r.U8(3491);
  c.ImServerPassword = r.Z<21>(3492);
  c.InEventFileName = r.Z<71>(3513);
  c.MailOnlyFileName = r.Z<71>(3584);
  for (std::size_t n = 0; n < 10; ++n) {
    std::size_t at = 3655 + 41 * n;
    c.ExternalMailStrings[n].Text = r.Z<40>(at);
    c.ExternalMailStrings[n].Number = r.U8(at + 40);
  }
  c.AudioBegin = r.Time(4065);
  c.AudioEnd = r.Time(4067);
  c.MinimumUndialableCost = r.U16(4069);
  c.ModemType = r.Z<61>(5028);
  c.MacroKeys = ZArray<61, 24>(r, 5089);
  c.RightMargin = r.U8(6553);
  c.DefaultMessageAttributes = r.U16(6554);
  c.EditorFlags = r.I32(6556);
  c.OriginLines = ZArray<61, 20>(r, 6560);
  c.EditorColours = r.Bytes<15>(7780);
  c.NetBehavior = r.I32(7795);
  c.MessageBaseDirectory = r.Z<1095>(8311);
  c.SystemDirectory = r.Z<71>(9406);
  c.NetmailDirectory = r.Z<71>(9477);
  c.SwapPath = r.Z<71>(9548);
  c.SemaphoreDirectory = r.Z<71>(9619);
  c.SecureFileDirectory = r.Z<71>(9690);
  c.UnsecureFileDirectory = r.Z<71>(9761);
  c.NodelistDirectory = r.Z<71>(9903);
  c.Country = r.U16(9974);
  c.SharedFlags = r.I32(10064);
  c.BlackoutTimer = r.U8(10068);
  for (std::size_t n = 0; n < 10; ++n) {
    std::size_t at = 10069 + 45 * n;
    c.Users[n].Name = r.Z<37>(at);
    c.Users[n].PasswordCrc = r.I32(at + 37);
    c.Users[n].Flags = r.I32(at + 41);
  }
  c.ExitPasswordCrc = r.I32(10519);
  c.ExitFlags = r.I32(10523);
  for (std::size_t n = 0; n < 20; ++n) {
    std::size_t at = 10647 + 32 * n;
    c.Domains[n].Zone = r.U16(at);
    c.Domains[n].Name = r.Z<28>(at + 4);
  }
  c.SerialNumber = r.Z<90>(11453);
  c.ModemInitializationString = r.Z<41>(11543);
  c.ScrollBufferSize = r.U16(11584);
  c.DefaultTerminalEmulation = r.U8(11586);
  c.DefaultProtocol = r.U8(11587);
  c.ShiftKeys = ZArray<31, 12>(r, 11588);
  c.ControlKeys = ZArray<31, 12>(r, 11960);
  c.DownloadDirectory = r.Z<60>(12332);
  c.UploadDirectory = r.Z<572>(12392);
  c.RedialWait = r.U8(12964);
  c.TerminalBehavior = r.I32(12965);
  c.DirectoryPasswordCrc = r.I32(12969);
  c.ExternalEditor = r.Z<856>(12973);
  for (std::size_t k = 0; k < 21; ++k) {
    std::size_t at = 13829 + 8 * k;
    c.SystemAkas[k] = FidoAddress{r.U16(at), r.U16(at + 2), r.U16(at + 4), r.U16(at + 6)};
  }
  c.PrinterPort = r.U8(13997);
  c.PrinterBaud = r.U8(13998);
  c.StopBits = r.U8(13999);
  c.DataBits = r.U8(14000);
  c.Parity = r.U8(14001);
  c.PageLength = r.U8(14002);
  c.PrinterBehavior = r.I32(14003);
  c.PrinterInitialization = r.Z<71>(14007);
  c.PrinterReset = r.Z<71>(14078);
  c.BoldTypeOn = r.Z<31>(14149);
  c.BoldTypeOff = r.Z<31>(14180);
  c.UnderlineOn = r.Z<31>(14211);
  c.UnderlineOff = r.Z<31>(14242);
  c.ItalicsOn = r.Z<31>(14273);
  c.ItalicsOff = r.Z<31>(14304);
  c.PageWidth = r.U8(14335);
  c.LeftMargin = r.U8(14336);
  c.BottomMargin = r.U8(14337);
  c.TopMargin = r.U8(14338);
  c.PrinterType = r.Z<65>(14634);
  return c;
}

void SysConfigNotFound(std::string_view interMailDir) { common::FatalNotFound(interMailDir, "FD.Sys"); }
void SysConfigNotFoundCursorNormal(std::string_view interMailDir) {
  common::FatalNotFound(interMailDir, "FD.Sys", /*restoreCursor=*/true);
}

void OpenSysConfig(platform::DosFile& file, std::string_view interMailDir, const SysConfigSource& source) {
  const std::string name = common::JoinedPath(interMailDir, "FD.Sys", source.nameMax);
  if (platform::OpenFile(file, name, 1, platform::kModeReadOnly) == platform::kOk) return;
  source.cannotOpen(interMailDir);
  platform::Halt(1);
}

std::string SystemFolderOf(platform::DosFile& fdSys) {
  return common::AddBackslash(common::ReadSysConfigText(fdSys, kSystemDirectoryOffset));
}

std::string ReadSystemFolder(std::string_view interMailDir, const SysConfigSource& source) {
  platform::DosFile fdSys;
  OpenSysConfig(fdSys, interMailDir, source);
  std::string folder = SystemFolderOf(fdSys);
  platform::CloseOrHalt(fdSys);
  return folder;
}

SysConfig LoadSysConfig(std::string_view interMailDir, const SysConfigSource& source) {
  std::string name = std::string(interMailDir) + "FD.Sys";
  platform::DosFile file;
  OpenSysConfig(file, interMailDir, source);
  std::vector<std::uint8_t> bytes(kRecordSize);
  if (!platform::TryReadOrHalt(file, bytes)) platform::RunError(platform::kDiskReadError, "reading " + name);
  platform::CloseOrHalt(file);
  return *ParseSysConfig(bytes);
}

}  // namespace sysconfig
