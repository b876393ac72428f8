// The built executables run as a shell runs them, over the made-up system
// of hostile_fixture.h: their standard output a file, the full device, a
// closed descriptor or a pipe whose reader is gone; at most 10 s each. On
// Windows they are started with CreateProcessW, their standard output a
// file or a pipe.
#pragma once

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <map>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "hostile/hostile_fixture.h"
#include "support/temp_dir.h"

namespace hostile {

// Where standard output goes.
enum class Output {
  kFile,         // a file of the test's folder
  kFullDevice,   // /dev/full: every write fails with "No space left on device"
  kClosed,       // no descriptor 1 at all
  kGonePipe,     // a pipe whose reader has closed it, SIGPIPE ignored
  kGonePipeKills, // the same with SIGPIPE at its default, which ends the program
  kPipe,          // a pipe the test reads, and may close while the program runs
};

struct Executable {
  const char* name;
  const char* path;
};

// Every program the package installs.
inline constexpr Executable kExecutables[] = {
    {"quillbox", QUILLBOX_PATH}, {"scrivane", SCRIVANE_PATH}, {"callmark", CALLMARK_PATH},
    {"grabwise", GRABWISE_PATH}, {"dialnix", DIALNIX_PATH},   {"sidecar-inspect", INSPECT_PATH},
};

inline const char* PathOf(std::string_view name) {
  for (const Executable& e : kExecutables)
    if (name == e.name) return e.path;
  return "/nonexistent";
}

// Environment variables a started executable gets in place of the test's.
using Variables = std::vector<std::pair<std::string, std::string>>;

// Why an output cannot be had here, for the note of a test that leaves
// it out; nullptr where it can.
inline const char* OutputMissing(Output output) {
#ifdef _WIN32
  switch (output) {
    case Output::kFullDevice: return "needs a full device (/dev/full), which Windows does not have";
    case Output::kGonePipeKills: return "needs SIGPIPE, which Windows does not have";
    default: return nullptr;
  }
#else
  if (output == Output::kFullDevice && access("/dev/full", W_OK) != 0) return "no /dev/full here";
  return nullptr;
#endif
}

#ifdef _WIN32

// A started executable: its process, and the test's end of its standard
// output when that is a pipe the test reads (kPipe); handles, 0 for none.
struct Started {
  std::intptr_t process = 0;
  std::intptr_t reader = 0;
};

inline HANDLE AsHandle(std::intptr_t h) { return reinterpret_cast<HANDLE>(h); }

inline void CloseReader(Started& started) {
  if (started.reader != 0) CloseHandle(AsHandle(started.reader));
  started.reader = 0;
}

// The build's paths are Linux paths; under wine the Linux root is drive Z:.
inline std::wstring WindowsPath(const std::string& path) {
  std::string windows = path.starts_with("/") ? "Z:" + path : path;
  for (char& c : windows)
    if (c == '/') c = '\\';
  return testsupport::WideFromUtf8(windows);
}

// One argument as the C runtime splits a command line: quoted where it
// holds a blank or a quote, backslashes doubled before a quote.
inline std::wstring Quoted(const std::wstring& arg) {
  if (!arg.empty() && arg.find_first_of(L" \t\n\v\"") == std::wstring::npos) return arg;
  std::wstring quoted = L"\"";
  std::size_t backslashes = 0;
  for (wchar_t c : arg) {
    if (c == L'\\') {
      ++backslashes;
      continue;
    }
    quoted.append(c == L'"' ? backslashes * 2 + 1 : backslashes, L'\\');
    backslashes = 0;
    quoted += c;
  }
  quoted.append(backslashes * 2, L'\\');
  return quoted + L"\"";
}

// The test's environment with `variables` put over it, as CreateProcessW
// takes it.
inline std::wstring EnvironmentBlock(const Variables& variables) {
  std::wstring block;
  wchar_t* all = GetEnvironmentStringsW();
  for (const wchar_t* entry = all; *entry != L'\0'; entry += std::wcslen(entry) + 1) {
    bool replaced = false;
    for (const auto& [name, value] : variables) {
      const std::wstring prefix = testsupport::WideFromUtf8(name) + L"=";
      replaced = replaced || _wcsnicmp(entry, prefix.c_str(), prefix.size()) == 0;
    }
    if (!replaced) block.append(entry).push_back(L'\0');
  }
  FreeEnvironmentStringsW(all);
  for (const auto& [name, value] : variables)
    block.append(testsupport::WideFromUtf8(name + "=" + value)).push_back(L'\0');
  block.push_back(L'\0');
  return block;
}

// The files of a run's standard output and error; each thread of the test
// has its own, so that runs started at once keep theirs apart.
inline std::filesystem::path ExecFile(const System& system, const char* which) {
  return system.Path(std::string(".exec-") + which + "-" + std::to_string(GetCurrentThreadId()));
}

inline HANDLE OpenForChild(const std::filesystem::path& path, DWORD access, DWORD disposition) {
  SECURITY_ATTRIBUTES inherit{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
  return CreateFileW(path.c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, &inherit,
                     disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
}

// Starts the executable `name` with `args` in the system's work folder;
// its standard input is NUL, its standard error a file of the system's
// folder. An output Windows cannot give starts nothing.
inline Started Start(const System& system, std::string_view name, const std::vector<std::string>& args,
                     Output output = Output::kFile, const Variables& variables = {}) {
  Started started;
  if (OutputMissing(output) != nullptr) return started;
  const std::filesystem::path outFile = ExecFile(system, "out"), errFile = ExecFile(system, "err");
  // The handles a child inherits are made and closed while no other
  // thread starts one, so that no child holds another's files.
  static std::mutex starting;
  const std::lock_guard<std::mutex> one(starting);
  HANDLE in = OpenForChild(L"NUL", GENERIC_READ, OPEN_EXISTING);
  HANDLE err = OpenForChild(errFile, GENERIC_WRITE, CREATE_ALWAYS);
  HANDLE out = INVALID_HANDLE_VALUE, reader = nullptr;
  if (output == Output::kFile) {
    out = OpenForChild(outFile, GENERIC_WRITE, CREATE_ALWAYS);
  } else if (output == Output::kClosed) {
    out = INVALID_HANDLE_VALUE;  // no standard output handle at all
  } else {
    SECURITY_ATTRIBUTES inherit{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    if (CreatePipe(&reader, &out, &inherit, 0)) {
      SetHandleInformation(reader, HANDLE_FLAG_INHERIT, 0);
      if (output == Output::kGonePipe) {
        CloseHandle(reader);
        reader = nullptr;
      }
    }
  }
  const std::wstring path = WindowsPath(PathOf(name));
  std::wstring commandLine = Quoted(path);
  for (const std::string& a : args) commandLine += L" " + Quoted(testsupport::WideFromUtf8(a));
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = in;
  startup.hStdOutput = out;
  startup.hStdError = err;
  PROCESS_INFORMATION process{};
  const std::wstring cwd = system.Path("work").wstring();
  std::wstring environment = EnvironmentBlock(variables);
  if (in != INVALID_HANDLE_VALUE && err != INVALID_HANDLE_VALUE &&
      ((out != INVALID_HANDLE_VALUE && out != nullptr) || output == Output::kClosed) &&
      CreateProcessW(path.c_str(), commandLine.data(), nullptr, nullptr, TRUE,
                     CREATE_NO_WINDOW | CREATE_UNICODE_ENVIRONMENT, environment.data(), cwd.c_str(), &startup,
                     &process)) {
    CloseHandle(process.hThread);
    started.process = reinterpret_cast<std::intptr_t>(process.hProcess);
  }
  for (HANDLE h : {in, err, out})
    if (h != INVALID_HANDLE_VALUE && h != nullptr) CloseHandle(h);
  if (started.process == 0 && reader != nullptr) CloseHandle(reader);
  else started.reader = reinterpret_cast<std::intptr_t>(reader);
  return started;
}

// Waits for a started executable to end, at most 10 s, and gives how it
// ended; one still running then is ended.
inline Outcome Wait(const System& system, Started started, Output output = Output::kFile) {
  const std::filesystem::path outFile = ExecFile(system, "out"), errFile = ExecFile(system, "err");
  CloseReader(started);
  Outcome o;
  if (started.process == 0) return o;
  HANDLE process = AsHandle(started.process);
  o.finished = WaitForSingleObject(process, kAlarmSeconds * 1000) == WAIT_OBJECT_0;
  if (!o.finished) {
    TerminateProcess(process, 128 + 14);
    WaitForSingleObject(process, INFINITE);
  }
  DWORD code = 0;
  GetExitCodeProcess(process, &code);
  CloseHandle(process);
  o.code = static_cast<int>(code);
  if (output == Output::kFile) o.out = testsupport::ReadFile(outFile);
  // Standard error is the C runtime's text stream there, which ends each
  // line with CR LF; the lines themselves are compared.
  for (const std::string raw = testsupport::ReadFile(errFile); char c : raw)
    if (c != '\n' || o.err.empty() || o.err.back() != '\r')
      o.err += c;
    else
      o.err.back() = '\n';
  // wine tells a process has ended before it has closed the handles it
  // inherited: a removed file's name may stay until they are closed.
  std::error_code ec;
  std::filesystem::remove(outFile, ec);
  std::filesystem::remove(errFile, ec);
  for (int i = 0; i < 200 && (std::filesystem::exists(outFile) || std::filesystem::exists(errFile)); ++i) Sleep(10);
  return o;
}

// Reads the started program's standard output until it holds `text`, for
// at most 10 s; what was read is added to `seen`.
inline bool ReadUntil(const Started& started, std::string_view text, std::string& seen) {
  const ULONGLONG deadline = GetTickCount64() + kAlarmSeconds * 1000;
  char buf[512];
  while (seen.find(text) == std::string::npos) {
    if (GetTickCount64() > deadline) return false;
    DWORD ready = 0, n = 0;
    if (!PeekNamedPipe(AsHandle(started.reader), nullptr, 0, nullptr, &ready, nullptr)) return false;
    if (ready == 0) {
      Sleep(20);
      continue;
    }
    if (!ReadFile(AsHandle(started.reader), buf, sizeof buf, &n, nullptr) || n == 0) return false;
    seen.append(buf, n);
  }
  return true;
}

#else

// A started executable: its process, and the test's end of its standard
// output when that is a pipe the test reads (kPipe), else -1.
struct Started {
  pid_t pid = -1;
  int reader = -1;
};

inline void CloseReader(Started& started) {
  if (started.reader >= 0) close(started.reader);
  started.reader = -1;
}

// Starts the executable `name` with `args` in the system's work folder;
// its standard input is /dev/null, its standard error a file of the
// system's folder.
inline Started Start(const System& system, std::string_view name, const std::vector<std::string>& args,
                     Output output = Output::kFile, const Variables& variables = {}) {
  const std::filesystem::path outFile = system.Path(".exec-out"), errFile = system.Path(".exec-err");
  int ends[2] = {-1, -1};
  const bool piped = output == Output::kGonePipe || output == Output::kGonePipeKills || output == Output::kPipe;
  if (piped && pipe(ends) == 0 && output != Output::kPipe) {
    close(ends[0]);
    ends[0] = -1;
  }
  const char* path = PathOf(name);
  std::vector<std::string> argvText{path};
  argvText.insert(argvText.end(), args.begin(), args.end());
  Started started;
  started.pid = fork();
  if (started.pid == 0) {
    int in = open("/dev/null", O_RDONLY);
    int err = open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    int out = -1;
    switch (output) {
      case Output::kFile: out = open(outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600); break;
      case Output::kFullDevice: out = open("/dev/full", O_WRONLY); break;
      case Output::kClosed: break;
      case Output::kGonePipe:
      case Output::kGonePipeKills:
      case Output::kPipe: out = ends[1]; break;
    }
    if (in < 0 || err < 0 || dup2(in, 0) < 0 || dup2(err, 2) < 0 || chdir(system.Path("work").c_str()) != 0) _exit(99);
    if (output == Output::kClosed) {
      close(1);
    } else if (out < 0 || dup2(out, 1) < 0) {
      _exit(99);
    }
    for (int fd = 3; fd < 64; ++fd) close(fd);
    for (const auto& [variable, value] : variables) setenv(variable.c_str(), value.c_str(), 1);
    std::signal(SIGPIPE, output == Output::kGonePipeKills ? SIG_DFL : SIG_IGN);
    alarm(kAlarmSeconds);
    std::vector<char*> argv;
    for (std::string& a : argvText) argv.push_back(a.data());
    argv.push_back(nullptr);
    execv(path, argv.data());
    _exit(98);
  }
  if (ends[1] >= 0) close(ends[1]);
  started.reader = ends[0];
  return started;
}

// Waits for a started executable to end and gives how it ended.
inline Outcome Wait(const System& system, Started started, Output output = Output::kFile) {
  const std::filesystem::path outFile = system.Path(".exec-out"), errFile = system.Path(".exec-err");
  if (started.reader >= 0) close(started.reader);
  Outcome o;
  int status = 0;
  if (started.pid < 0 || waitpid(started.pid, &status, 0) != started.pid) return o;
  o.finished = !(WIFSIGNALED(status) && WTERMSIG(status) == SIGALRM);
  o.code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  if (output == Output::kFile) o.out = testsupport::ReadFile(outFile);
  o.err = testsupport::ReadFile(errFile);
  std::filesystem::remove(outFile);
  std::filesystem::remove(errFile);
  return o;
}

// Reads the started program's standard output until it holds `text`, for
// at most 10 s; what was read is added to `seen`.
inline bool ReadUntil(const Started& started, std::string_view text, std::string& seen) {
  const time_t deadline = std::time(nullptr) + static_cast<time_t>(kAlarmSeconds);
  char buf[512];
  while (seen.find(text) == std::string::npos) {
    if (std::time(nullptr) > deadline) return false;
    const ssize_t n = read(started.reader, buf, sizeof buf);
    if (n <= 0) return false;
    seen.append(buf, static_cast<std::size_t>(n));
  }
  return true;
}

#endif

// Runs the executable to its end.
inline Outcome Exec(const System& system, std::string_view name, const std::vector<std::string>& args,
                    Output output = Output::kFile, const Variables& variables = {}) {
  return Wait(system, Start(system, name, args, output, variables), output);
}

// Every file of the system with its bytes, to show that a run changed
// nothing.
inline std::map<std::string, std::string> Snapshot(const System& system) {
  std::map<std::string, std::string> files;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(system.root.path))
    if (entry.is_regular_file())
      files[std::filesystem::relative(entry.path(), system.root.path).string()] = testsupport::ReadFile(entry.path());
  return files;
}

}  // namespace hostile
