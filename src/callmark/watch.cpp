#include "callmark/watch.h"

#include <chrono>
#include <cstdint>
#include <cstdio>

#include "common/frame.h"
#include "common/platform/console.h"
#include "common/platform/dos_error.h"
#include "common/platform/dos_time.h"
#include "common/platform/file_watch.h"
#include "common/platform/program.h"
#include "callmark/callmark.h"
#include "callmark/node_argument.h"
#include "callmark/modes.h"
#include "callmark/screens.h"

namespace callmark {
namespace {

namespace console = platform::console;

struct WatchPlan {
  std::string node;  // "#node" as typed
  const Mode* mode = nullptr;
  bool history = false;
};

std::string PascalText(const std::uint8_t* field) { return std::string(reinterpret_cast<const char*>(field + 1), field[0]); }

// One line per recorded call: when, which task and mode, who and where from.
void ShowRecordedCall(const CallState& state, const WatchPlan& plan) {
  platform::DosDateTime now = platform::Now();
  InboundHistoryRecord shown = HistoryRecordOf(state.Record, now);
  char when[48];
  std::snprintf(when, sizeof when, "%04u-%02u-%02u %02u:%02u:%02u", now.year, now.month, now.day, now.hour,
                now.minute, now.second);
  std::string line = "     " + std::string(when) + "  #" + std::to_string(state.NodeNumber) + " " +
                     std::string(plan.mode->keyword) + "  " + PascalText(shown.CallerName.data());
  std::string location = PascalText(shown.CallerLocation.data());
  if (!location.empty()) line += ", " + location;
  console::SetColour(common::kLightGreen);
  console::WriteLine(line);
}

// One update, as a plain run makes it, without its screen.
void UpdateOnce(const WatchPlan& plan) {
  CallState state;
  state.ShowsBanner = false;
  if (UpdateFromCaller(plan.node, plan.mode, plan.history, state)) ShowRecordedCall(state, plan);
}

void ShowWaiting(const std::string& path, platform::WatchedPresence presence) {
  console::SetColour(common::kYellow);
  switch (presence) {
    case platform::WatchedPresence::kFile:
      console::WriteLine("     Waiting for calls in " + path);
      break;
    case platform::WatchedPresence::kNoFile:
      console::WriteLine("     Waiting for " + path + " to be made");
      break;
    case platform::WatchedPresence::kNoFolder:
      console::WriteLine("     Waiting for the folder of " + path + " to be made");
      break;
  }
  platform::FlushOutputOrEnd();
}

// Where the writer of the caller file is: done with it, or still at it.
enum class Writer { kIdle, kWriting, kDone };

// How long to wait, from the last change, before the update: a writer
// that closed the file has a quiet second; one that keeps it open is
// taken as finished once it has been silent long enough.
int WaitFor(Writer writer) {
  if (writer == Writer::kWriting) return kUnclosedMilliseconds;
  if (writer == Writer::kDone) return kQuietMilliseconds;
  return -1;
}

[[noreturn]] void WatchFailed(platform::FileWatch& watch, int error, const std::string& path) {
  platform::CloseWatch(watch);
  if (!watch.reason.empty()) platform::ForgetHostReason();  // the watch's own words stand for the host's
  platform::RunError(error, "watching " + path + (watch.reason.empty() ? "" : ": " + watch.reason));
}

}  // namespace

int WatchMain(const platform::Arguments& args) {
  WatchPlan plan;
  plan.node = args[2];
  plan.mode = ModeFor(common::UpperCase(args[3]));
  plan.history = common::UpperCase(args[4]) == "/HISTORY";
  // A fax has no file to watch.
  if (plan.node.empty() || plan.node[0] != '#' || plan.mode == nullptr || plan.mode->find == nullptr)
    ShowUsage(kExitNotFound);

  const std::string path = plan.mode->find().Path();
  ShowWatchTitle(plan.mode->bbsName);
  platform::FileWatch watch;
  if (int error = platform::OpenWatch(watch, path); error != platform::kOk)
    WatchFailed(watch, error, path);

  platform::WatchedPresence shown = platform::Presence(watch);
  ShowWaiting(path, shown);
  Writer writer = Writer::kIdle;
  auto lastChange = std::chrono::steady_clock::now();
  for (;;) {
    int wait = WaitFor(writer);
    if (wait >= 0) {
      auto since = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - lastChange);
      wait = since.count() >= wait ? 0 : wait - static_cast<int>(since.count());
    }
    platform::WatchEvent event = platform::WaitForChange(watch, wait);
    if (event == platform::WatchEvent::kStop) break;
    if (event == platform::WatchEvent::kFailed) WatchFailed(watch, watch.error, path);
    if (event != platform::WatchEvent::kQuiet) {
      // A stamp set while the writer is at it ends nothing.
      if (event == platform::WatchEvent::kTouched && writer == Writer::kWriting) continue;
      writer = event == platform::WatchEvent::kWritten ? Writer::kWriting : Writer::kDone;
      lastChange = std::chrono::steady_clock::now();
      continue;
    }
    writer = Writer::kIdle;

    // A file gone is waited for again, and one of a size its BBS never
    // leaves it at is still being written: the next change brings it.
    std::uint64_t size = 0;
    platform::WatchedPresence presence = platform::Presence(watch, &size);
    if (presence != platform::WatchedPresence::kFile) {
      if (presence != shown) ShowWaiting(path, presence);
      shown = presence;
      continue;
    }
    shown = presence;
    if (!WholeCallerFile(*plan.mode, size)) continue;
    platform::RunStep([&plan] { UpdateOnce(plan); });
    platform::FlushOutputOrEnd();
  }
  platform::CloseWatch(watch);
  return kExitDone;
}

}  // namespace callmark
