#include "callmark/readers.h"

#include <algorithm>
#include <vector>

#include "common/frame.h"
#include "common/platform/dos_error.h"
#include "common/platform/dos_file.h"
#include "common/platform/dos_search.h"
#include "common/platform/program.h"
#include "common/record_fields.h"
#include "callmark/node_argument.h"

namespace callmark {
namespace {

using record::WordAt;

void FillRemoteAccess(std::span<const std::uint8_t> r, CallState& s) {
  SetLeftAligned(s.Record.CallerName, CallerText(r, 1));
  SetRightAligned(s.Record.CallerLocation, CallerText(r, 73));
  s.Record.Line = r[0];
  s.Record.DetailA = WordAt(r, 99);
  s.Record.DetailB = WordAt(r, 101);
  s.Record.DetailC = 0;
}

void FillSbbs(std::span<const std::uint8_t> r, CallState& s) {
  SetLeftAligned(s.Record.CallerName, CallerText(r, 0));
  SetRightAligned(s.Record.CallerLocation, CallerText(r, 72));
  s.Record.Line = r[98];
  s.Record.DetailA = WordAt(r, 100);
  s.Record.DetailB = r[99];
  s.Record.DetailC = 0;
}

void FillSuper(std::span<const std::uint8_t> r, CallState& s) {
  FillSbbs(r, s);
  SuperNumbers(CallerText(r, 102), s.Record.DetailB, s.Record.DetailC);
}

// Telegard's LastOn.Dat holds 10 records, so its size tells the layout:
// 720 bytes are 72-byte records (1.7a to 2.4k), 820 bytes 82-byte ones
// (later builds, with the call time behind the city); any other size is
// read with the 74-byte layout. All three start with the caller number.
struct TelegardLayout {
  std::uint32_t recordSize;
  std::size_t nameAt, cityAt, userAt;  // userAt: the word taken as DetailB
};
constexpr TelegardLayout kTelegard74{74, 4, 43, 41};
constexpr TelegardLayout kTelegard72{72, 2, 41, 39};
constexpr TelegardLayout kTelegard82{82, 2, 41, 39};

const TelegardLayout& TelegardLayoutFor(std::uint64_t fileBytes) {
  if (fileBytes == 10 * 72) return kTelegard72;
  if (fileBytes == 10 * 82) return kTelegard82;
  return kTelegard74;
}

void FillTelegard(const TelegardLayout& layout, std::span<const std::uint8_t> r, CallState& s) {
  SetLeftAligned(s.Record.CallerName, CallerText(r, layout.nameAt));
  SetRightAligned(s.Record.CallerLocation, CallerText(r, layout.cityAt));
  s.Record.Line = static_cast<std::uint16_t>(s.NodeNumber);
  s.Record.DetailA = WordAt(r, 0);
  s.Record.DetailB = WordAt(r, layout.userAt);
  s.Record.DetailC = 0;
}

void FillWildCat(std::span<const std::uint8_t> r, CallState& s) {
  SetLeftAligned(s.Record.CallerName, CallerText(r, 15));
  SetRightAligned(s.Record.CallerLocation, CallerText(r, 41));
  s.Record.Line = static_cast<std::uint16_t>(s.NodeNumber);
  s.Record.DetailA = WordAt(r, 118);
  s.Record.DetailB = WordAt(r, 152);
  s.Record.DetailC = 0;
}

constexpr std::uint32_t kNodeInfoRecordSize = 238;

enum class Pick { LastOfNode, Last };

// The backward scan reads this much at a time: the size of a read buffer.
constexpr std::uint64_t kScanBlock = 128 * 1024;

constexpr std::uint32_t kRemoteAccessRecordSize = 118;
constexpr std::uint32_t kSbbsRecordSize = 154;

// A caller file of fixed-size records and which of them holds the call.
struct CallerRecords {
  std::uint32_t recordSize;
  Pick pick;
  void (*fill)(std::span<const std::uint8_t>, CallState&);
};

constexpr CallerRecords kRemoteAccess{kRemoteAccessRecordSize, Pick::LastOfNode, FillRemoteAccess};
constexpr CallerRecords kSbbs{kSbbsRecordSize, Pick::Last, FillSbbs};
constexpr CallerRecords kSuper{kSbbsRecordSize, Pick::Last, FillSuper};

void ReadCallerFile(const CallerFileAt& at, const CallerRecords& source, CallState& state) {
  platform::DosFile file;
  if (platform::OpenFile(file, at.Path(), source.recordSize, platform::kModeReadOnly) != platform::kOk)
    common::FatalNotFound(at.folder, at.name);

  // Only whole records count: bytes of a record the BBS is still writing
  // are not read. A file without one still gets its first read, which is
  // a read past its end. Records are looked at in the read buffer.
  std::vector<std::uint8_t> kept;
  const std::uint64_t records = platform::FileSizeOrHalt(file);
  if (records == 0) {
    platform::ReadRecordViewOrHalt(file);
  } else if (source.pick == Pick::Last) {
    // The last record is found from the size alone.
    platform::SeekOrHalt(file, records - 1);
    std::span<const std::uint8_t> last = platform::ReadRecordViewOrHalt(file);
    kept.assign(last.begin(), last.end());
  } else if (state.NodeNumber >= 0 && state.NodeNumber <= 255) {
    // The node's last call: from the end backwards, a block of records
    // (one read buffer) at a time, up to the first match.
    const std::uint64_t perBlock = std::max<std::uint64_t>(1, kScanBlock / source.recordSize);
    bool found = false;
    for (std::uint64_t end = records; end > 0 && !found;) {
      const std::uint64_t start = end > perBlock ? end - perBlock : 0;
      platform::SeekOrHalt(file, start);
      std::span<const std::uint8_t> block = platform::ReadRecordsViewOrHalt(file);
      const std::uint64_t got = std::min<std::uint64_t>(block.size() / source.recordSize, end - start);
      for (std::uint64_t i = got; i > 0; --i) {
        std::span<const std::uint8_t> record = block.subspan((i - 1) * source.recordSize, source.recordSize);
        if (record[0] == state.NodeNumber) {
          source.fill(record, state);
          found = true;
          break;
        }
      }
      end = start;
    }
  }
  state.CallerStamp = platform::FileStampOrHalt(file);
  platform::CloseOrHalt(file);
  if (!kept.empty()) source.fill(kept, state);
}

// "MakeWild.Dat": through WCHOME, then the parent folder, then PATH.
std::string FindMakeWild() {
  const std::string name = "MakeWild.Dat";
  std::string found = platform::FSearch(name, platform::GetEnv("WCHOME"), ';');
  if (found.empty()) found = platform::FSearch(name, "..", ';');
  if (found.empty()) found = platform::FSearch(name, platform::GetEnv("PATH"), platform::kHostListSeparator);
  if (found.empty()) common::FatalNotFound("", name);
  return platform::FExpand(found);
}

// A caller file in the folder an environment variable names.
CallerFileAt InFolderOf(const char* variable, const char* name) {
  return {common::AddBackslash(platform::GetEnv(variable)), name};
}

// The WildCat! folder: the text at 163 of MakeWild.Dat.
std::string WildCatDirectory() {
  std::string makeWild = FindMakeWild();
  platform::DosFile file;
  if (platform::OpenFile(file, makeWild, 1, platform::kModeReadOnly) != platform::kOk) common::FatalNotFound("", makeWild);
  platform::SeekOrHalt(file, 163);
  std::uint8_t length = 0;
  platform::ReadOrHalt(file, std::span<std::uint8_t>(&length, 1));
  std::string text(length, '\0');
  platform::ReadOrHalt(file, std::span<std::uint8_t>(reinterpret_cast<std::uint8_t*>(text.data()), text.size()));
  platform::CloseOrHalt(file);
  return common::AddBackslash(text);
}

}  // namespace

std::string_view CallerText(std::span<const std::uint8_t> record, std::size_t at) {
  if (at >= record.size()) return {};
  std::size_t length = std::min<std::size_t>({record[at], 30, record.size() - at - 1});
  return std::string_view(reinterpret_cast<const char*>(record.data() + at + 1), length);
}

void SuperNumbers(std::string_view text, std::uint16_t& detailB, std::uint16_t& detailC) {
  auto piece = [&](std::size_t from) -> std::uint8_t {
    std::string_view p = from < text.size() ? text.substr(from, 2) : std::string_view();
    return static_cast<std::uint8_t>(DecimalValue(p, true));
  };
  std::uint8_t a = piece(0), b = piece(3), c = piece(6);
  detailB = static_cast<std::uint16_t>(a * 100 + b);
  detailC = c;
}

CallerFileAt RemoteAccessFile() { return InFolderOf("RA", "LastCall.BBS"); }
CallerFileAt SbbsFile() { return InFolderOf("SBBS", "Callers.BBS"); }
CallerFileAt WildCatFile() { return {WildCatDirectory(), "NodeInfo.Dat"}; }
CallerFileAt TelegardFile() { return InFolderOf("TG", "LastOn.Dat"); }

std::uint32_t RemoteAccessRecordSize(std::uint64_t) { return kRemoteAccessRecordSize; }
std::uint32_t SbbsRecordSize(std::uint64_t) { return kSbbsRecordSize; }
std::uint32_t WildCatRecordSize(std::uint64_t) { return kNodeInfoRecordSize; }
std::uint32_t TelegardRecordSize(std::uint64_t fileBytes) { return TelegardLayoutFor(fileBytes).recordSize; }

void ReadRemoteAccessCaller(const CallerFileAt& file, CallState& state) { ReadCallerFile(file, kRemoteAccess, state); }
void ReadSbbsCaller(const CallerFileAt& file, CallState& state) { ReadCallerFile(file, kSbbs, state); }
void ReadSuperCaller(const CallerFileAt& file, CallState& state) { ReadCallerFile(file, kSuper, state); }
// The first record of LastOn.Dat, in the layout its size names. The read
// is always made: a file shorter than one record is a read past its end.
void ReadTelegardCaller(const CallerFileAt& at, CallState& state) {
  platform::DosFile file;
  if (platform::OpenFile(file, at.Path(), 1, platform::kModeReadOnly) != platform::kOk)
    common::FatalNotFound(at.folder, at.name);
  const TelegardLayout& layout = TelegardLayoutFor(platform::FileSizeOrHalt(file));
  std::vector<std::uint8_t> record(layout.recordSize);
  platform::ReadOrHalt(file, record);
  state.CallerStamp = platform::FileStampOrHalt(file);
  platform::CloseOrHalt(file);
  FillTelegard(layout, record, state);
}

void ReadWildCatCaller(const CallerFileAt& at, CallState& state) {
  platform::DosFile file;
  if (platform::OpenFile(file, at.Path(), kNodeInfoRecordSize, platform::kModeReadOnly) != platform::kOk)
    common::FatalNotFound(at.folder, at.name);
  std::vector<std::uint8_t> record(kNodeInfoRecordSize);
  if (state.NodeNumber < 0) platform::RunError(platform::kDiskReadError, "reading " + file.name);
  platform::SeekOrHalt(file, static_cast<std::uint64_t>(state.NodeNumber));
  platform::ReadOrHalt(file, record);
  state.CallerStamp = platform::FileStampOrHalt(file);
  platform::CloseOrHalt(file);
  FillWildCat(record, state);
}

void SetIncomingFax(const CallerFileAt& /*none*/, CallState& state) {
  state.CallerStamp = platform::NowStamp();
  SetLeftAligned(state.Record.CallerName, "Inbound Fax");
  state.Record.CallerLocation.fill(0);
  state.Record.Line = 0;
  state.Record.DetailA = static_cast<std::uint16_t>(state.NodeNumber);
  state.Record.DetailB = static_cast<std::uint16_t>(state.NodeNumber);
  state.Record.DetailC = 0;
}

}  // namespace callmark
