// Callmark and the other programs beside one DOSBox kept running for the
// whole test, as a sysop runs it. Inside it AGENT.COM (tests/callmark/
// dos_agent.asm, assembled here with nasm) does what the test asks through
// DOS: it writes the BBS's caller file as a BBS does, and opens by name the
// files the host made or changed after DOSBox started, copying them to
// files the test compares with the host's.
#include <gtest/gtest.h>

#ifdef _WIN32
// DOSBox is started headless by the test and beside it the Linux build.
TEST(CallmarkDosbox, BesideOneRunningDosbox) {
  GTEST_SKIP() << "needs DOSBox started headless beside the Linux build, which the tests under wine do not have";
}
#else

#include <sys/stat.h>

#include <cctype>
#include <cstdio>
#include <iostream>

#include "callmark/callmark_fixture.h"
#include "callmark/dosbox_support.h"
#include "callmark/watch_child.h"

namespace {

using namespace testsupport;
namespace fs = std::filesystem;

// Runs a program to its end with its output in `log`: its exit code, or
// -1 when it had not ended after 60 s.
int RunToEnd(const std::vector<std::string>& args, const fs::path& log) {
  std::fflush(stdout);
  pid_t pid = fork();
  if (pid == 0) {
    int none = open("/dev/null", O_RDONLY);
    int out = open(log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
    if (none < 0 || out < 0) _exit(126);
    dup2(none, 0);
    dup2(out, 1);
    dup2(out, 2);
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execvp(argv[0], argv.data());
    _exit(127);
  }
  return WaitForEnd(pid, 60);
}

// DOSBox with AGENT.COM running in it; killed, if still there, when the
// test is done with it.
struct LiveDosbox {
  pid_t pid = -1;
  fs::path driveC;
  fs::path log;
  char seq = '0';

  LiveDosbox(const fs::path& home, const fs::path& drive) : driveC(drive), log(home / "dosbox.log") {
    WriteFile(home / "dosbox.conf", DosboxConf(driveC, {"C:\\CTL\\AGENT.COM"}));
    pid = StartDosbox(home);
  }
  ~LiveDosbox() {
    if (pid > 0) {
      kill(pid, SIGKILL);
      waitpid(pid, nullptr, 0);
    }
  }
  LiveDosbox(const LiveDosbox&) = delete;
  LiveDosbox& operator=(const LiveDosbox&) = delete;

  fs::path Ack() const { return driveC / "CTL/ACK.TXT"; }
  // Asks for one step; Answer() waits for its end.
  void Ask(const std::string& request) {
    seq = seq == '~' ? '0' : static_cast<char>(seq + 1);
    WriteFile(driveC / "CTL/CMD.TXT", std::string(1, seq) + request + "!");
  }
  bool Answered() const {
    std::string ack = ReadFile(Ack());
    return ack.size() == 3 && ack[0] == seq;
  }
  // The step's DOS error (0: done), or -1 without an answer in `seconds`.
  int Answer(int seconds = 30) {
    auto end = Clock::now() + std::chrono::seconds(seconds);
    while (!Answered() && Clock::now() < end) Pause(10);
    if (!Answered()) return -1;
    std::string ack = ReadFile(Ack());
    return (ack[1] - '0') * 10 + (ack[2] - '0');
  }
  int Do(const std::string& request, int seconds = 30) {
    Ask(request);
    return Answer(seconds);
  }
  // Ends the agent, and with it DOSBox: its exit code.
  int Quit() {
    Ask("Q");
    int code = WaitForEnd(pid, 20);
    if (code != -1) pid = -1;
    return code;
  }
};

// A LastCall.BBS of 70 records, lines 1 and 2 in turn: 8,260 bytes, more
// than DOSBox hands to the host at once. The last record of line 1 is the
// call; the others are old calls.
Bytes CallerFile(const std::string& name, const std::string& location, std::uint16_t a) {
  Bytes all;
  for (int i = 0; i < 70; ++i) {
    bool last = i == 68;
    std::uint8_t line = static_cast<std::uint8_t>(i % 2 + 1);
    all.Append(Bytes(118, 0x33)
                   .U8(0, line)
                   .P(1, last ? name : "Old Caller " + std::to_string(i))
                   .P(73, last ? location : "Elsewhere")
                   .U16(99, static_cast<std::uint16_t>(last ? a : 1))
                   .U16(101, 1));
  }
  return all;
}

// The host names in `folder` of a file, whatever their case.
std::vector<std::string> Spellings(const fs::path& folder, const std::string& name) {
  auto upper = [](std::string s) {
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
  };
  std::vector<std::string> found;
  for (const auto& e : fs::directory_iterator(folder))
    if (upper(e.path().filename().string()) == upper(name)) found.push_back(e.path().filename().string());
  return found;
}

double ModifiedSeconds(const fs::path& p) {
  struct stat st {};
  stat(p.c_str(), &st);
  return static_cast<double>(st.st_mtim.tv_sec) + static_cast<double>(st.st_mtim.tv_nsec) / 1e9;
}

// What the test saw of one case, printed as a table at the end.
struct Seen {
  std::string what, dos, host;
};

constexpr const char* kRecorded = "  #1 RA  ";
// A byte of FD.Sys that the export shows: the mail-received errorlevel.
constexpr std::size_t kExportedByte = 467;

TEST(CallmarkDosbox, BesideOneRunningDosbox) {
  if (!ProgramOnPath("dosbox")) GTEST_SKIP() << "dosbox is not installed (Debian package dosbox): the live DOSBox test is skipped";
  if (!ProgramOnPath("nasm")) GTEST_SKIP() << "nasm is not installed (Debian package nasm): the live DOSBox test is skipped";
  TempDir root, home;
  const fs::path c = root.path;
  ASSERT_EQ(RunToEnd({SAMPLESYS_PROGRAM, c.string()}, home / "samplesys.log"), 0) << ReadFile(home / "samplesys.log");
  ScopedEnv drive{"DOSDRIVE_C", c.c_str()};
  ScopedEnv im{"IM", "C:\\IM"};
  ScopedEnv ra{"RA", "C:\\RA"};
  const fs::path system = c / "IM/SYSTEM";
  // The export and the folder file are made while DOSBox runs.
  for (const char* made : {"IM/IntrMail.TCF", "IM/SYSTEM/Folder.Cfg"})
    for (const std::string& name : Spellings((c / made).parent_path(), fs::path(made).filename().string()))
      fs::remove((c / made).parent_path() / name);
  for (const std::string& name : Spellings(c / "RA", "LastCall.BBS")) fs::remove(c / "RA" / name);
  WriteFile(c / "RA/LASTCALL.BBS", CallerFile("Old Caller", "Nowhere", 5));
  const std::string lastCallName = Spellings(system, "LastCall.IM").at(0);
  const std::string historyName = Spellings(system, "Inbound.HIS").at(0);
  SetModified(system / lastCallName, kOldTime);
  const std::size_t historyBefore = ReadFile(system / historyName).size();

  fs::create_directories(c / "CTL");
  fs::create_directories(c / "OUT");
  ASSERT_EQ(RunToEnd({"nasm", "-f", "bin", "-o", (c / "CTL/AGENT.COM").string(), DOS_AGENT_SOURCE}, home / "nasm.log"), 0)
      << ReadFile(home / "nasm.log");
  WriteFile(c / "CTL/CMD.TXT", "");
  WriteFile(c / "CTL/ACK.TXT", "");
  struct Call {
    const char* file;
    const char* name;
    const char* location;
  } calls[] = {{"CALL1.BBS", "Ann Arbor", "Oslo"}, {"CALL2.BBS", "Bea Baker", "Bergen"}, {"CALL3.BBS", "Cid Carter", "Narvik"}};
  for (const Call& call : calls) WriteFile(c / "CTL" / call.file, CallerFile(call.name, call.location, 10));

  WatchChild w(home / "watch-errors.txt", [] {
    execl(CALLMARK_PROGRAM, "callmark", "--watch", "#1", "RA", "/History", static_cast<char*>(nullptr));
  });
  ASSERT_TRUE(w.WaitFor("     Waiting for calls in C:\\RA\\LastCall.BBS\n")) << w.text << w.Errors();
  LiveDosbox dos(home.path, c);
  std::vector<Seen> seen;

  // DOS reads a file of each folder first, so that DOSBox has listed them
  // before the host makes anything there.
  ASSERT_EQ(dos.Do("C C:\\IM\\FD.SYS C:\\OUT\\FD.SYS", 60), 0) << ReadFile(dos.log);
  ASSERT_EQ(dos.Do("C C:\\IM\\SYSTEM\\LASTCALL.IM C:\\OUT\\FIRST.IM"), 0);

  // The caller file written as BBSes write it. What the host sees while
  // DOS pauses is noted; each gives one call, after DOS closed the file.
  struct Write {
    const char* what;
    std::string request;
    const char* hostSees;
    bool (*during)(const fs::path& file, const std::string& before, const std::string& after);
  } writes[] = {
      {"written in place, 4,200 bytes, 3 s, the rest", "W C:\\CTL\\CALL1.BBS C:\\RA\\LASTCALL.BBS 4200 54",
       "the first 4,096 bytes new, the rest old",
       [](const fs::path& f, const std::string& before, const std::string& after) {
         std::string now = ReadFile(f);
         return now.size() == before.size() && now.compare(0, 4096, after, 0, 4096) == 0 &&
                now.compare(4096, std::string::npos, before, 4096, std::string::npos) == 0;
       }},
      {"emptied, 3 s, then written", "E C:\\CTL\\CALL2.BBS C:\\RA\\LASTCALL.BBS 54", "an empty file",
       [](const fs::path& f, const std::string&, const std::string&) {
         std::error_code e;
         return fs::exists(f) && fs::file_size(f, e) == 0;
       }},
      {"deleted, 2 s, then made anew", "D C:\\CTL\\CALL3.BBS C:\\RA\\LASTCALL.BBS 36", "no file",
       [](const fs::path& f, const std::string&, const std::string&) { return Spellings(f.parent_path(), "LastCall.BBS").empty(); }},
  };
  for (std::size_t i = 0; i < std::size(writes); ++i) {
    const Write& step = writes[i];
    const fs::path file = c / "RA" / Spellings(c / "RA", "LastCall.BBS").at(0);
    const std::string before = ReadFile(file);
    const std::string after = ReadFile(c / "CTL" / calls[i].file);
    dos.Ask(step.request);
    bool sawMiddle = false;
    while (!dos.Answered()) {
      sawMiddle = sawMiddle || step.during(file, before, after);
      w.ReadFor(10);
    }
    auto closed = Clock::now();
    ASSERT_EQ(dos.Answer(), 0) << step.what;
    EXPECT_TRUE(sawMiddle) << step.what << ": the host never saw " << step.hostSees;
    EXPECT_EQ(w.Count(kRecorded), i) << step.what << ": recorded before DOS closed the file: " << w.text;
    const std::string recorded = std::string(kRecorded) + calls[i].name + ", " + calls[i].location + "\n";
    ASSERT_TRUE(w.WaitFor(recorded)) << step.what << ": " << w.text << w.Errors();
    double latency = std::chrono::duration<double>(Clock::now() - closed).count();
    const fs::path bbsFile = c / "RA" / Spellings(c / "RA", "LastCall.BBS").at(0);
    double byStamps = ModifiedSeconds(system / lastCallName) - ModifiedSeconds(bbsFile);
    EXPECT_EQ(ReadFile(bbsFile), after) << step.what;
    EXPECT_GE(byStamps, 0.95) << step.what;
    char figures[160];
    std::snprintf(figures, sizeof figures, "; one call recorded %.2f s after the close (%.2f s by the files' stamps)",
                  latency, byStamps);
    seen.push_back({step.what, "step done, file closed", std::string(step.hostSees) + " during the pause" + figures});
  }
  EXPECT_TRUE(w.StaysQuiet(1500)) << w.text;
  EXPECT_EQ(w.Stop(), 0);
  EXPECT_EQ(w.Count(kRecorded), 3u) << w.text;
  EXPECT_EQ(w.text.find("Old Caller"), std::string::npos) << "a half-written file recorded: " << w.text;
  EXPECT_EQ(w.text.find("Not Found!"), std::string::npos) << w.text;
  EXPECT_EQ(w.Count("     Waiting for C:\\RA\\LastCall.BBS to be made\n"), 1u) << w.text;
  EXPECT_EQ(w.Errors(), "");
  EXPECT_EQ(ReadFile(system / historyName).size(), historyBefore + 3 * 102);

  // DOS opens by name what the host wrote since it started, and copies it.
  auto dosCopies = [&](const std::string& what, const std::string& dosName, const fs::path& host) {
    const std::string name = dosName.substr(dosName.rfind('\\') + 1);
    int error = dos.Do("C " + dosName + " C:\\OUT\\" + name);
    std::string copied = ReadFile(c / "OUT" / name);
    EXPECT_EQ(error, 0) << what;
    EXPECT_EQ(copied, ReadFile(host)) << what;
    seen.push_back({what, error == 0 ? "opened by name, " + std::to_string(copied.size()) + " bytes"
                                     : "DOS error " + std::to_string(error),
                    host.filename().string() + ", " + std::to_string(ReadFile(host).size()) + " bytes" +
                        (error == 0 && copied == ReadFile(host) ? ", the same" : ", not the same")});
  };
  dosCopies("last-call file, written in place", "C:\\IM\\SYSTEM\\LASTCALL.IM", system / lastCallName);
  dosCopies("history file, appended", "C:\\IM\\SYSTEM\\INBOUND.HIS", system / historyName);
  ASSERT_EQ(RunToEnd({SCRIVANE_PROGRAM}, home / "scrivane.log"), 0) << ReadFile(home / "scrivane.log");
  EXPECT_EQ(Spellings(c / "IM", "IntrMail.TCF"), std::vector<std::string>{"INTRMAIL.TCF"});
  dosCopies("export, a new file", "C:\\IM\\INTRMAIL.TCF", c / "IM/INTRMAIL.TCF");
  ASSERT_EQ(RunToEnd({FOLDERDEMO_PROGRAM, "1"}, home / "folderdemo.log"), 0) << ReadFile(home / "folderdemo.log");
  EXPECT_EQ(Spellings(system, "Folder.Cfg"), std::vector<std::string>{"FOLDER.CFG"});
  dosCopies("folder file, a new file", "C:\\IM\\SYSTEM\\FOLDER.CFG", system / "FOLDER.CFG");
  // DOS writing the folder file under its own name writes the same file.
  EXPECT_EQ(dos.Do("C C:\\OUT\\FOLDER.CFG C:\\IM\\SYSTEM\\FOLDER.CFG"), 0);
  EXPECT_EQ(Spellings(system, "Folder.Cfg"), std::vector<std::string>{"FOLDER.CFG"});

  // A DOS program holding the export open while the host replaces it
  // reads the old bytes; opened again, the new ones.
  const std::string oldExport = ReadFile(c / "IM/INTRMAIL.TCF");
  ASSERT_EQ(dos.Do("H C:\\IM\\INTRMAIL.TCF C:\\OUT\\OLD.TCF"), 0);
  const std::string fdSysName = Spellings(c / "IM", "FD.Sys").at(0);
  std::string fdSys = ReadFile(c / "IM" / fdSysName);
  fdSys[kExportedByte] = static_cast<char>(fdSys[kExportedByte] ^ 1);
  WriteFile(c / "IM" / fdSysName, fdSys);
  ASSERT_EQ(RunToEnd({SCRIVANE_PROGRAM}, home / "scrivane.log"), 0) << ReadFile(home / "scrivane.log");
  const std::string newExport = ReadFile(c / "IM/INTRMAIL.TCF");
  EXPECT_NE(newExport, oldExport);
  ASSERT_EQ(dos.Do("R C:\\OUT\\HELD.TCF C:\\OUT\\NEW.TCF"), 0);
  EXPECT_EQ(ReadFile(c / "OUT/OLD.TCF"), oldExport);
  EXPECT_EQ(ReadFile(c / "OUT/HELD.TCF"), oldExport);
  EXPECT_EQ(ReadFile(c / "OUT/NEW.TCF"), newExport);
  seen.push_back({"export replaced while DOS holds it open",
                  std::string(ReadFile(c / "OUT/HELD.TCF") == oldExport ? "the old bytes" : "other bytes") +
                      " through its handle, " + (ReadFile(c / "OUT/NEW.TCF") == newExport ? "the new" : "other") +
                      " ones opened again",
                  "INTRMAIL.TCF renamed over by the next export"});

  EXPECT_EQ(dos.Quit(), 0) << ReadFile(dos.log);
  std::cout << "case | what DOS saw | what the host saw\n";
  for (const Seen& s : seen) std::cout << s.what << " | " << s.dos << " | " << s.host << "\n";
}

}  // namespace

#endif
