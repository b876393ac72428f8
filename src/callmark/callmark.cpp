#include "callmark/callmark.h"

#include <algorithm>
#include <array>

#include "common/frame.h"
#include "common/platform/console.h"
#include "common/platform/dos_error.h"
#include "common/platform/dos_file.h"
#include "common/platform/program.h"
#include "common/platform/stop_signals.h"
#include "common/sysconfig.h"
#include "callmark/call_state.h"
#include "callmark/node_argument.h"
#include "callmark/screens.h"
#include "callmark/watch.h"

namespace callmark {

// FD.Sys's name whole; the plain "Not Found!" line when it cannot be opened.
std::string ReadSystemDirectory() { return sysconfig::ReadSystemFolder(common::InterMailDir(), {}); }

namespace {

void AppendInboundHistory(const CallState& state) {
  InboundHistoryRecord record = HistoryRecordOf(state.Record, platform::Now());
  std::string name = state.NodeNumber == 1 ? "Inbound.HIS" : "Inbound." + state.TaskExtension;
  platform::DosFile file;
  if (platform::ResetLocked(file, state.SystemDirectory + name, kHistoryRecordSize) != platform::kOk)
    common::FatalNotFound(state.SystemDirectory, name);
  // The count comes from the file's size, so a record always lands at the
  // end; the lock keeps a parallel run from taking the same place.
  platform::SeekOrHalt(file, platform::FileSizeOrHalt(file));
  platform::WriteWholeOrHalt(file, Encode(record));
  platform::CloseOrHalt(file);
}

// The same call is recorded once: the last-call file already holds a
// record with this CallTime and caller name (a hook fired twice for one
// call, within the two-second grain of the stamps). A file shorter than a
// record holds none.
bool AlreadyRecorded(platform::DosFile& lastCall, const LastCallRecord& call) {
  std::array<std::uint8_t, kLastCallRecordSize> held{};
  platform::SeekOrHalt(lastCall, 0);
  if (!platform::TryReadOrHalt(lastCall, held)) return false;
  std::array<std::uint8_t, kLastCallRecordSize> ours = Encode(call);
  return std::equal(ours.begin(), ours.begin() + 31, held.begin()) &&
         std::equal(ours.begin() + 80, ours.end(), held.begin() + 80);
}

}  // namespace

bool UpdateFromCaller(std::string_view node, const Mode* mode, bool history, CallState& state) {
  state.SystemDirectory = ReadSystemDirectory();
  ParseNodeArgument(node, state);
  if (mode == nullptr) ShowUsage(kExitNotFound);
  if (!IsNodeArgument(node)) platform::ErrorLine(TaskOneNote(node));
  state.BbsName = mode->bbsName;
  ShowBanner(state);
  mode->read(mode->find != nullptr ? mode->find() : CallerFileAt{}, state);
  return UpdateLastCall(state, history);
}

bool UpdateLastCall(CallState& state, bool history) {
  std::string lastCallName = "LastCall." + state.TaskExtension;
  state.Record.CallTime = SecondsSince1970(state.CallerStamp);

  // The compare and the write are one step under the lock: a parallel run
  // cannot slip between them.
  platform::DosFile lastCall;
  if (platform::ResetLocked(lastCall, state.SystemDirectory + lastCallName, kLastCallRecordSize) != platform::kOk)
    common::FatalNotFound(state.SystemDirectory, lastCallName);
  std::uint32_t lastCallStamp = platform::FileStampOrHalt(lastCall);
  if (lastCallStamp > state.CallerStamp || state.Record.DetailA == 0 || AlreadyRecorded(lastCall, state.Record)) {
    platform::CloseOrHalt(lastCall);
    return false;
  }
  // A call goes in with its history record or not at all: a stop signal
  // that comes between the two writes waits for the second.
  platform::StopsHeld held;
  platform::SeekOrHalt(lastCall, 0);
  platform::WriteWholeOrHalt(lastCall, Encode(state.Record));
  platform::CloseOrHalt(lastCall);

  if (history) AppendInboundHistory(state);
  return true;
}

int CallmarkMain(const platform::Arguments& args) {
  platform::console::Clear();
  if (args[1] == "--watch") return WatchMain(args);
  // Without arguments the usage is what was asked for; a node without a
  // mode is a command line that went wrong.
  if (args.Count() == 0) ShowUsage(kExitDone);
  if (args.Count() < 2) ShowUsage(kExitNotFound);

  CallState state;
  UpdateFromCaller(args[1], ModeFor(common::UpperCase(args[2])), common::UpperCase(args[3]) == "/HISTORY", state);
  return kExitDone;
}

}  // namespace callmark
