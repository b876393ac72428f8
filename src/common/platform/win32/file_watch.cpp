// The file watch on Windows: ReadDirectoryChangesW on the file's folder,
// or on the nearest folder above it while that is missing, waited on
// together with the event the console's control handler sets.
//
// Windows tells of a change but not of the writer's close. The close is
// known by opening the file without write sharing: while the system
// refuses that with a sharing violation, a writer still holds the file.
// After a write, and while the caller waits with a time limit (a writer
// at work), that is tried every kProbeMilliseconds. The probe's handle is
// closed at once, so a writer opening the file then is refused only in
// that instant.
#include "common/platform/file_watch.h"

#include <cstring>
#include <string>

#include "common/platform/dos_error.h"
#include "common/platform/dos_path.h"
#include "common/platform/host_open.h"
#include "common/platform/win32/stop_events.h"
#include "common/platform/win32/wide_text.h"

namespace platform {

// The folder under watch and the read under way on it; the buffer stays
// put while the system writes into it.
struct FolderReader {
  HANDLE folder = INVALID_HANDLE_VALUE;
  HANDLE ready = nullptr;  // the read's event
  OVERLAPPED overlapped{};
  bool reading = false;
  DWORD filter = 0;
  HANDLE stop = nullptr;    // set by the control handler
  bool writerHolds = false;  // the last change came from a writer that still has the file open
  bool fileAbsent = false;   // the folder may be removed: the file is not in it
  ULONGLONG absentSince = 0;  // since when
  alignas(DWORD) std::uint8_t buffer[16384];
};

namespace {

using win32::Utf16Of;

constexpr int kProbeMilliseconds = 100;

// What a BBS does to its caller file: creates it, writes it, renames a new
// one over it, sets its stamp, removes it.
constexpr DWORD kFileFilter = FILE_NOTIFY_CHANGE_FILE_NAME | FILE_NOTIFY_CHANGE_DIR_NAME | FILE_NOTIFY_CHANGE_SIZE |
                              FILE_NOTIFY_CHANGE_LAST_WRITE | FILE_NOTIFY_CHANGE_ATTRIBUTES |
                              FILE_NOTIFY_CHANGE_CREATION;
// On the way down to a missing folder: a folder made or renamed.
constexpr DWORD kFolderFilter = FILE_NOTIFY_CHANGE_DIR_NAME;

// The DOS error for a Win32 one, the system's words kept as the reason
// the run-time error line gives.
int DosErrorOf(DWORD error) { return DosErrorFromWin32(error); }

bool IsSlash(char c) { return c == '\\' || c == '/'; }

bool IsDirectory(const std::string& path) {
  const DWORD attributes = GetFileAttributesW(Utf16Of(path).c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

// "C:\BBS\LastCall.BBS" -> "C:\BBS"; "C:\BBS" -> "C:\".
std::string ParentOf(const std::string& path) {
  std::size_t slash = path.size();
  while (slash > 0 && !IsSlash(path[slash - 1])) --slash;
  if (slash == 0) return ".";
  std::string parent = path.substr(0, slash - 1);
  if (parent.size() == 2 && parent[1] == ':') return parent + path[slash - 1];  // a drive's root
  if (parent.empty() || (parent.size() == 1 && IsSlash(parent[0]))) return path.substr(0, slash);
  return parent;
}

bool IsRoot(const std::string& path) {
  return path == "." || (path.size() == 3 && path[1] == ':' && IsSlash(path[2])) ||
         (path.size() == 1 && IsSlash(path[0]));
}

std::string NameOf(const std::string& path) {
  std::size_t slash = path.size();
  while (slash > 0 && !IsSlash(path[slash - 1])) --slash;
  return path.substr(slash);
}

// The host folder the file is in now, or empty for a drive not mapped.
std::string HostFolder(FileWatch& w) {
  ForgetListings();  // a folder listed before may have changed since
  auto host = HostPath(w.dosPath);
  if (!host) return {};
  w.fileName = NameOf(*host);
  return ParentOf(*host);
}

bool SameName(const wchar_t* name, std::size_t length, const std::wstring& fileName) {
  return CompareStringOrdinal(name, static_cast<int>(length), fileName.c_str(), static_cast<int>(fileName.size()),
                              TRUE) == CSTR_EQUAL;
}

// Ends the read under way and closes the folder.
void Disarm(FolderReader& r) {
  if (r.folder == INVALID_HANDLE_VALUE) return;
  if (r.reading) {
    DWORD ignored = 0;
    CancelIoEx(r.folder, &r.overlapped);
    GetOverlappedResult(r.folder, &r.overlapped, &ignored, TRUE);  // the buffer is free once it returns
    r.reading = false;
  }
  CloseHandle(r.folder);
  r.folder = INVALID_HANDLE_VALUE;
}

// Asks for the next changes of the folder; false when the system will not.
bool StartRead(FolderReader& r) {
  std::memset(&r.overlapped, 0, sizeof r.overlapped);
  r.overlapped.hEvent = r.ready;
  ResetEvent(r.ready);
  r.reading = ReadDirectoryChangesW(r.folder, r.buffer, sizeof r.buffer, FALSE, r.filter, nullptr, &r.overlapped,
                                    nullptr) != 0;
  return r.reading;
}

bool OpenFolder(FolderReader& r, const std::string& folder, DWORD filter) {
  r.folder = CreateFileW(Utf16Of(folder).c_str(), FILE_LIST_DIRECTORY,
                         FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                         FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OVERLAPPED, nullptr);
  if (r.folder == INVALID_HANDLE_VALUE) return false;
  r.filter = filter;
  if (StartRead(r)) return true;
  const DWORD error = GetLastError();
  CloseHandle(r.folder);
  r.folder = INVALID_HANDLE_VALUE;
  SetLastError(error);
  return false;
}

// Puts the watch on the file's folder, or, while that is missing, on the
// nearest folder above it. A folder made or removed between the test and
// the watch is caught by trying again.
int Arm(FileWatch& w) {
  FolderReader& r = *w.reader;
  Disarm(r);
  for (int attempt = 0; attempt < 8; ++attempt) {
    std::string folder = HostFolder(w);
    if (folder.empty()) return kPathNotFound;
    bool opened = false;
    if (IsDirectory(folder)) {
      opened = OpenFolder(r, folder, kFileFilter);
      w.onFolder = true;
    } else {
      std::string above = ParentOf(folder);
      while (!IsDirectory(above) && !IsRoot(above)) above = ParentOf(above);
      opened = OpenFolder(r, above, kFolderFilter);
      w.onFolder = false;
      // The folder may have come in the meantime.
      if (opened && IsDirectory(folder)) {
        Disarm(r);
        continue;
      }
    }
    if (opened) {
      const bool absent = w.onFolder && Presence(w) != WatchedPresence::kFile;
      if (absent && !r.fileAbsent) r.absentSince = GetTickCount64();
      r.fileAbsent = absent;
      return kOk;
    }
    const DWORD error = GetLastError();
    if (error != ERROR_FILE_NOT_FOUND && error != ERROR_PATH_NOT_FOUND && error != ERROR_DIRECTORY)
      return DosErrorOf(error);
  }
  return r.folder != INVALID_HANDLE_VALUE ? kOk : kPathNotFound;
}

// What the file says to a probe: still held by a writer, there and free,
// or gone.
WatchEvent Probe(const FileWatch& w) {
  std::uint64_t size = 0;
  if (Presence(w, &size) != WatchedPresence::kFile) return WatchEvent::kRemoved;
  FileWatch probe;
  probe.dosPath = w.dosPath;
  const std::string folder = HostFolder(probe);
  const std::string path = folder + (IsSlash(folder.back()) ? "" : "\\") + probe.fileName;
  HANDLE h = CreateFileW(Utf16Of(path).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                         FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h != INVALID_HANDLE_VALUE) {
    CloseHandle(h);
    return WatchEvent::kClosed;
  }
  if (GetLastError() == ERROR_SHARING_VIOLATION) return WatchEvent::kWritten;
  return WatchEvent::kClosed;  // there, but closed to the probe for another reason: no writer to wait for
}

// Reads what the folder's read brought: what the last change of the
// burst says of the file, kQuiet (nothing that concerns it) or kFailed.
// A change that leaves the file there is asked of the file itself: a
// writer still holds it, or not.
WatchEvent ReadChanges(FileWatch& w) {
  FolderReader& r = *w.reader;
  DWORD bytes = 0;
  const bool done = GetOverlappedResult(r.folder, &r.overlapped, &bytes, FALSE) != 0;
  r.reading = false;
  enum class Last { kNothing, kChanged, kRemoved, kWhole } last = Last::kNothing;
  // Changes were lost (the system's buffer ran over), perhaps the
  // writer's close among them: taken as a change, which the probe sorts.
  if (done && bytes == 0) last = Last::kChanged;
  if (done && w.onFolder) {
    const std::wstring fileName = Utf16Of(w.fileName);
    for (DWORD at = 0; at + sizeof(FILE_NOTIFY_INFORMATION) <= bytes;) {
      const auto* e = reinterpret_cast<const FILE_NOTIFY_INFORMATION*>(r.buffer + at);
      if (SameName(e->FileName, e->FileNameLength / sizeof(wchar_t), fileName))
        last = e->Action == FILE_ACTION_REMOVED || e->Action == FILE_ACTION_RENAMED_OLD_NAME ? Last::kRemoved
                                                                                           : Last::kChanged;
      if (e->NextEntryOffset == 0) break;
      at += e->NextEntryOffset;
    }
  }
  // The read ends with an error when its folder goes; on the way down to
  // a missing folder anything that happens may be the folder coming.
  if (!done || !w.onFolder) {
    const bool wasOnFolder = w.onFolder;
    if (int err = Arm(w); err != kOk) {
      w.error = err;
      return WatchEvent::kFailed;
    }
    // A folder that came with the file already in it brings the file
    // whole; the file's folder gone took the file with it.
    if (Presence(w) == WatchedPresence::kFile) {
      if (last == Last::kNothing || last == Last::kRemoved) last = Last::kWhole;
    } else if (wasOnFolder) {
      last = Last::kRemoved;
    }
  } else if (!StartRead(r)) {
    w.error = DosErrorOf(GetLastError());
    return WatchEvent::kFailed;
  }
  if (last == Last::kNothing) return WatchEvent::kQuiet;
  WatchEvent now = last == Last::kRemoved ? WatchEvent::kRemoved
                  : last == Last::kWhole  ? WatchEvent::kClosed
                                          : Probe(w);
  r.writerHolds = now == WatchEvent::kWritten;
  const bool absent = w.onFolder && now == WatchEvent::kRemoved;
  if (absent && !r.fileAbsent) r.absentSince = GetTickCount64();
  r.fileAbsent = absent;
  return now;
}

// The watch lets its folder go and takes it up again. A folder removed
// while a handle is open on it, the watch's own one too, stays until
// that handle closes, and a system may not end the read for it (wine does
// not): so while the file is not there, and the folder may be removed,
// the watch does this now and then. A file made in that instant is seen
// by looking after it.
WatchEvent LookAgain(FileWatch& w) {
  if (int err = Arm(w); err != kOk) {
    w.error = err;
    return WatchEvent::kFailed;
  }
  if (!w.onFolder) return WatchEvent::kRemoved;  // the folder went, and the file with it
  if (Presence(w) != WatchedPresence::kFile) return WatchEvent::kQuiet;
  const WatchEvent now = Probe(w);
  w.reader->writerHolds = now == WatchEvent::kWritten;
  w.reader->fileAbsent = false;
  return now;
}

// How often the watch looks again: often just after the file went (a
// folder removed whole goes right after its files), then seldom.
DWORD LookAgainMilliseconds(const FolderReader& r) {
  return GetTickCount64() - r.absentSince < 2000 ? kProbeMilliseconds : 1000;
}
}  // namespace

int OpenWatch(FileWatch& w, std::string_view dosPath) {
  w.dosPath = std::string(dosPath);
  w.reader = new FolderReader;
  w.reader->ready = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  if (w.reader->ready == nullptr) {
    const int err = DosErrorOf(GetLastError());
    CloseWatch(w);
    return err;
  }
  if (int err = Arm(w); err != kOk) {
    CloseWatch(w);
    return err;
  }
  w.reader->stop = win32::BeginWatchingStops();
  return kOk;
}

WatchEvent WaitForChange(FileWatch& w, int milliseconds) {
  FolderReader& r = *w.reader;
  const ULONGLONG start = GetTickCount64();
  for (;;) {
    DWORD timeout = INFINITE;
    if (milliseconds >= 0) {
      const ULONGLONG passed = GetTickCount64() - start;
      timeout = passed >= static_cast<ULONGLONG>(milliseconds) ? 0 : static_cast<DWORD>(milliseconds - passed);
    }
    // A writer still at it: its close is looked for now and then, while
    // the caller waits for it with a time limit.
    const bool probing = r.writerHolds && milliseconds >= 0;
    if (probing && timeout > kProbeMilliseconds) timeout = kProbeMilliseconds;
    const bool folderMayGo = w.onFolder && r.fileAbsent;
    if (folderMayGo && timeout > LookAgainMilliseconds(r)) timeout = LookAgainMilliseconds(r);
    HANDLE waits[2] = {r.stop, r.ready};
    const DWORD count = r.reading ? 2 : 1;
    const DWORD ready = WaitForMultipleObjects(count, waits, FALSE, timeout);
    if (ready == WAIT_OBJECT_0) return WatchEvent::kStop;
    if (ready == WAIT_OBJECT_0 + 1) {
      WatchEvent e = ReadChanges(w);
      if (e != WatchEvent::kQuiet) return e;
      continue;
    }
    if (ready != WAIT_TIMEOUT) {
      w.error = DosErrorOf(GetLastError());
      return WatchEvent::kFailed;
    }
    if (folderMayGo) {
      const WatchEvent now = LookAgain(w);
      if (now != WatchEvent::kQuiet) return now;
    }
    if (probing) {
      const WatchEvent now = Probe(w);
      if (now != WatchEvent::kWritten) {
        r.writerHolds = false;
        return now;
      }
    }
    if (milliseconds >= 0 && GetTickCount64() - start >= static_cast<ULONGLONG>(milliseconds))
      return WatchEvent::kQuiet;
  }
}

WatchedPresence Presence(const FileWatch& w, std::uint64_t* size) {
  FileWatch probe;
  probe.dosPath = w.dosPath;
  const std::string folder = HostFolder(probe);
  if (folder.empty() || !IsDirectory(folder)) return WatchedPresence::kNoFolder;
  const std::string path = folder + (IsSlash(folder.back()) ? "" : "\\") + probe.fileName;
  WIN32_FILE_ATTRIBUTE_DATA data{};
  if (!GetFileAttributesExW(Utf16Of(path).c_str(), GetFileExInfoStandard, &data) ||
      (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
    return WatchedPresence::kNoFile;
  if (size != nullptr) *size = (static_cast<std::uint64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
  return WatchedPresence::kFile;
}

void CloseWatch(FileWatch& w) {
  if (w.reader == nullptr) return;
  if (w.reader->stop != nullptr) win32::EndWatchingStops();
  Disarm(*w.reader);
  if (w.reader->ready != nullptr) CloseHandle(w.reader->ready);
  delete w.reader;
  w.reader = nullptr;
}

}  // namespace platform
