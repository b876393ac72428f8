// Rule: a new file beside a target carries its process's id; a run that
// writes a target first removes the leftovers in its folder whose process
// is gone (a run killed with SIGKILL), and nothing else.
#include <gtest/gtest.h>

#include <algorithm>

#include "common/platform/dos_file.h"
#include "common/platform/file_replace.h"
#include "hostile/hostile_fixture.h"

namespace {

using hostile::ProcessId;
using hostile::System;

// A process id that is gone: a child that has ended and been reaped (on
// Windows, this test program listing no test).
ProcessId GonePid() {
#ifdef _WIN32
  wchar_t self[MAX_PATH];
  GetModuleFileNameW(nullptr, self, MAX_PATH);
  std::wstring commandLine = L"\"" + std::wstring(self) + L"\" --gtest_list_tests --gtest_filter=-*";
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION child{};
  if (!CreateProcessW(self, commandLine.data(), nullptr, nullptr, FALSE, CREATE_NO_WINDOW, nullptr, nullptr, &startup,
                      &child))
    return 0;
  WaitForSingleObject(child.hProcess, INFINITE);
  CloseHandle(child.hThread);
  CloseHandle(child.hProcess);
  return static_cast<ProcessId>(child.dwProcessId);
#else
  pid_t pid = fork();
  if (pid == 0) _exit(0);
  int status = 0;
  waitpid(pid, &status, 0);
  return pid;
#endif
}

std::vector<std::string> Names(const std::filesystem::path& dir) {
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(dir)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// The start of a new file's name: "." and the process id in five base-36
// digits, then "~" before five random ones.
std::string NewFilePrefix(ProcessId pid) {
  std::string digits(5, '0');
  for (std::size_t i = 5; i > 0; --i, pid /= 36) digits[i - 1] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ"[pid % 36];
  return "." + digits + "~";
}

struct Target {
  const char* folder;
  const char* name;
  const char* newName;
  std::function<int()> run;
};

const Target kTargets[] = {
    {"IM/SYSTEM", "Folder.Cfg", "FOLDER.CFG", [] { return hostile::Convert(quillbox::ConvertRemoteAccess); }},
    {"IM", "IntrMail.TCF", "INTRMAIL.TCF", [] { return hostile::ScrivaneAt(hostile::kRunTime); }},
};

TEST(Leftovers, ARunRemovesThoseOfGoneProcessesOnly) {
  for (const Target& t : kTargets) {
    SCOPED_TRACE(t.name);
    System s;
    const std::string dot = std::string(".") + t.name + ".new-";
    const ProcessId gonePid = GonePid();
    ASSERT_NE(gonePid, 0);
    const std::string gone = std::to_string(gonePid), alive = std::to_string(hostile::OwnProcessId());
    // Removed: regular new files of a gone process, whatever their target,
    // and those an earlier version named after the target.
    const std::vector<std::string> removed = {NewFilePrefix(gonePid) + "A1B2C", dot + gone + "-a1b2c3"};
    for (const std::string& name : removed) s.Put(std::string(t.folder) + "/" + name, testsupport::Bytes(2000, 1));
    // Kept: a live process's, names only like a new file's, an earlier
    // version's of another target, and a gone process's entry that is not
    // a regular file.
    const std::vector<std::string> kept = {NewFilePrefix(hostile::OwnProcessId()) + "D4E5F", dot + alive + "-d4e5f6",
                                           NewFilePrefix(gonePid) + "abcde", dot + "g7h8i9",
                                           ".Other.Cfg.new-" + gone + "-j0k1l2", NewFilePrefix(gonePid) + "FOLDR"};
    for (std::size_t i = 0; i + 1 < kept.size(); ++i) s.Put(std::string(t.folder) + "/" + kept[i], testsupport::Bytes(5, 2));
    std::filesystem::create_directory(s.Path(std::string(t.folder) + "/" + kept.back()));
    std::vector<std::string> expected = Names(s.Path(t.folder));
    for (const std::string& name : removed) expected.erase(std::find(expected.begin(), expected.end(), name));
    if (!std::filesystem::exists(s.Path(std::string(t.folder) + "/" + t.name))) {
      expected.push_back(t.newName);  // spelt as DOS stores a new name
      std::sort(expected.begin(), expected.end());
    }
    hostile::Outcome o = s.Run(t.run);
    ASSERT_TRUE(o.finished) << o;
    EXPECT_EQ(Names(s.Path(t.folder)), expected);
  }
}

TEST(Leftovers, WhatAKilledRunLeftIsRemovedByTheNextRun) {
#ifdef _WIN32
  GTEST_SKIP() << "needs fork and SIGKILL, which Windows does not have";
#else
  System s;
  // A run killed while it writes the export: its new file stays.
  pid_t pid = fork();
  if (pid == 0) {
    platform::DosFile f;
    if (platform::RewriteBeside(f, "C:\\IM\\IntrMail.TCF", 1) != 0) _exit(9);
    platform::WriteBytesOrHalt(f, std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>("half"), 4));
    kill(getpid(), SIGKILL);
    _exit(0);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  ASSERT_TRUE(WIFSIGNALED(status));
  const std::string leftoverStart = NewFilePrefix(pid);
  auto leftovers = [&] {
    int n = 0;
    for (const std::string& name : Names(s.Path("IM"))) n += name.rfind(leftoverStart, 0) == 0;
    return n;
  };
  ASSERT_EQ(leftovers(), 1);
  hostile::Outcome o = s.Run([] { return hostile::ScrivaneAt(hostile::kRunTime); });
  EXPECT_EQ(o.code, 0) << o;
  EXPECT_EQ(leftovers(), 0);
#endif
}

}  // namespace
