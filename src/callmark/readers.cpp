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
#include "callmark/screens.h"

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

// A caller file found through an environment variable.
struct CallerFile {
  const char* bbsName;
  const char* variable;
  const char* fileName;
  std::uint32_t recordSize;
  Pick pick;
  void (*fill)(std::span<const std::uint8_t>, CallState&);
};

constexpr CallerFile kRemoteAccess{"Remote Access", "RA", "LastCall.BBS", 118, Pick::LastOfNode, FillRemoteAccess};
constexpr CallerFile kSbbs{"SuperBBS", "SBBS", "Callers.BBS", 154, Pick::Last, FillSbbs};
constexpr CallerFile kSuper{"SuperBBS", "SBBS", "Callers.BBS", 154, Pick::Last, FillSuper};

void ReadCallerFile(const CallerFile& source, CallState& state) {
  state.BbsName = source.bbsName;
  ShowBanner(state);
  std::string dir = common::AddBackslash(platform::GetEnv(source.variable));
  platform::DosFile file;
  if (platform::OpenFile(file, dir + source.fileName, source.recordSize, platform::kModeReadOnly) != platform::kOk)
    common::FatalNotFound(dir, source.fileName);

  // Only whole records count: bytes of a record the BBS is still writing
  // are not read. A file without one still gets its first read, which is
  // a read past its end. Records are looked at in the read buffer.
  std::vector<std::uint8_t> kept;
  const std::uint64_t records = platform::FileSize(file);
  if (records == 0) {
    platform::ReadRecordView(file);
  } else if (source.pick == Pick::Last) {
    // The last record is found from the size alone.
    platform::Seek(file, records - 1);
    std::span<const std::uint8_t> last = platform::ReadRecordView(file);
    kept.assign(last.begin(), last.end());
  } else if (state.NodeNumber >= 0 && state.NodeNumber <= 255) {
    // The node's last call: from the end backwards, a block of records
    // (one read buffer) at a time, up to the first match.
    const std::uint64_t perBlock = std::max<std::uint64_t>(1, kScanBlock / source.recordSize);
    bool found = false;
    for (std::uint64_t end = records; end > 0 && !found;) {
      const std::uint64_t start = end > perBlock ? end - perBlock : 0;
      platform::Seek(file, start);
      std::span<const std::uint8_t> block = platform::ReadRecordsView(file);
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
  state.CallerStamp = platform::FileStamp(file);
  platform::Close(file);
  if (!kept.empty()) source.fill(kept, state);
}

// "MakeWild.Dat": through WCHOME, then the parent folder, then PATH.
std::string FindMakeWild() {
  const std::string name = "MakeWild.Dat";
  std::string found = platform::FSearch(name, platform::GetEnv("WCHOME"), ';');
  if (found.empty()) found = platform::FSearch(name, "..", ';');
  if (found.empty()) found = platform::FSearch(name, platform::GetEnv("PATH"), ':');
  if (found.empty()) common::FatalNotFound("", name);
  return platform::FExpand(found);
}

// The WildCat! folder: the text at 163 of MakeWild.Dat.
std::string WildCatDirectory() {
  std::string makeWild = FindMakeWild();
  platform::DosFile file;
  if (platform::OpenFile(file, makeWild, 1, platform::kModeReadOnly) != platform::kOk) common::FatalNotFound("", makeWild);
  platform::Seek(file, 163);
  std::uint8_t length = 0;
  platform::Read(file, std::span<std::uint8_t>(&length, 1));
  std::string text(length, '\0');
  platform::Read(file, std::span<std::uint8_t>(reinterpret_cast<std::uint8_t*>(text.data()), text.size()));
  platform::Close(file);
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

void ReadRemoteAccessCaller(CallState& state) { ReadCallerFile(kRemoteAccess, state); }
void ReadSbbsCaller(CallState& state) { ReadCallerFile(kSbbs, state); }
void ReadSuperCaller(CallState& state) { ReadCallerFile(kSuper, state); }
// The first record of LastOn.Dat, in the layout its size names. The read
// is always made: a file shorter than one record is a read past its end.
void ReadTelegardCaller(CallState& state) {
  state.BbsName = "Telegard";
  ShowBanner(state);
  std::string dir = common::AddBackslash(platform::GetEnv("TG"));
  platform::DosFile file;
  if (platform::OpenFile(file, dir + "LastOn.Dat", 1, platform::kModeReadOnly) != platform::kOk) common::FatalNotFound(dir, "LastOn.Dat");
  const TelegardLayout& layout = TelegardLayoutFor(platform::FileSize(file));
  std::vector<std::uint8_t> record(layout.recordSize);
  platform::Read(file, record);
  state.CallerStamp = platform::FileStamp(file);
  platform::Close(file);
  FillTelegard(layout, record, state);
}

void ReadWildCatCaller(CallState& state) {
  state.BbsName = "WildCat!";
  ShowBanner(state);
  std::string wildCatDirectory = WildCatDirectory();
  platform::DosFile file;
  if (platform::OpenFile(file, wildCatDirectory + "NodeInfo.Dat", kNodeInfoRecordSize, platform::kModeReadOnly) != platform::kOk)
    common::FatalNotFound(wildCatDirectory, "NodeInfo.Dat");
  std::vector<std::uint8_t> record(kNodeInfoRecordSize);
  if (state.NodeNumber < 0) platform::RunError(platform::kDiskReadError, "reading " + file.name);
  platform::Seek(file, static_cast<std::uint64_t>(state.NodeNumber));
  platform::Read(file, record);
  state.CallerStamp = platform::FileStamp(file);
  platform::Close(file);
  FillWildCat(record, state);
}

void SetIncomingFax(CallState& state) {
  state.BbsName = "Incoming Fax";
  ShowBanner(state);
  state.CallerStamp = platform::NowStamp();
  SetLeftAligned(state.Record.CallerName, "Inbound Fax");
  state.Record.CallerLocation.fill(0);
  state.Record.Line = 0;
  state.Record.DetailA = static_cast<std::uint16_t>(state.NodeNumber);
  state.Record.DetailB = static_cast<std::uint16_t>(state.NodeNumber);
  state.Record.DetailC = 0;
}

CallerSource CallerSourceFor(std::string_view keyword) {
  if (keyword == "WC") return {"WildCat!", WildCatDirectory() + "NodeInfo.Dat"};
  if (keyword == "TG") return {"Telegard", common::AddBackslash(platform::GetEnv("TG")) + "LastOn.Dat"};
  const CallerFile& source = keyword == "RA" ? kRemoteAccess : kSbbs;
  return {source.bbsName, common::AddBackslash(platform::GetEnv(source.variable)) + source.fileName};
}

bool WholeCallerFile(std::string_view keyword, std::uint64_t bytes) {
  std::uint64_t recordSize = kRemoteAccess.recordSize;
  if (keyword == "SBBS" || keyword == "SUPER") recordSize = kSbbs.recordSize;
  if (keyword == "WC") recordSize = kNodeInfoRecordSize;
  if (keyword == "TG") recordSize = TelegardLayoutFor(bytes).recordSize;
  return bytes >= recordSize && bytes % recordSize == 0;
}

Reader ReaderFor(std::string_view keyword) {
  struct Entry {
    std::string_view keyword;
    Reader reader;
  };
  static constexpr Entry kModes[] = {
      {"RA", ReadRemoteAccessCaller}, {"SBBS", ReadSbbsCaller},     {"SUPER", ReadSuperCaller},
      {"WC", ReadWildCatCaller},      {"TG", ReadTelegardCaller},   {"FAX", SetIncomingFax},
  };
  for (const Entry& e : kModes)
    if (e.keyword == keyword) return e.reader;
  return nullptr;
}

}  // namespace callmark
