/*
 * Ties each keyword to its file finder, reader and record size, so one table lookup selects
 * everything that depends on the BBS.
 */
#include "callmark/modes.h"

namespace callmark {
namespace {

constexpr Mode kModes[] = {
    {"RA", "Remote Access", RemoteAccessFile, ReadRemoteAccessCaller, RemoteAccessRecordSize},
    {"SBBS", "SuperBBS", SbbsFile, ReadSbbsCaller, SbbsRecordSize},
    {"SUPER", "SuperBBS", SbbsFile, ReadSuperCaller, SbbsRecordSize},
    {"WC", "WildCat!", WildCatFile, ReadWildCatCaller, WildCatRecordSize},
    {"TG", "Telegard", TelegardFile, ReadTelegardCaller, TelegardRecordSize},
    {"FAX", "Incoming Fax", nullptr, SetIncomingFax, nullptr},
};

}  // namespace

const Mode* ModeFor(std::string_view keyword) {
  for (const Mode& mode : kModes)
    if (mode.keyword == keyword) return &mode;
  return nullptr;
}

bool WholeCallerFile(const Mode& mode, std::uint64_t bytes) {
  const std::uint64_t recordSize = mode.recordSize(bytes);
  // For SBBS, 308 bytes pass as two 154-byte records; 0 fails the first test, and 200 leaves a
  // remainder of 46.
  return bytes >= recordSize && bytes % recordSize == 0;
}

bool WholeCallerFile(std::string_view keyword, std::uint64_t bytes) {
  const Mode* mode = ModeFor(keyword);
  // The null checks come first because FAX has no recordSize to call.
  return mode != nullptr && mode->recordSize != nullptr && WholeCallerFile(*mode, bytes);
}

}  // namespace callmark
