// Rule: the programs read a DOS path as DOS does. ".." stops at a drive's
// root, so a path that climbs above it gives the run the same path without
// the climb gives, and never reaches a host folder outside the drive; a
// trailing dot on a name is dropped; a device name (NUL, CON, AUX, PRN,
// COM1 to COM9, LPT1 to LPT9, any extension, any folder) is never a host
// file: NUL reads as empty, the others are refused like a file that is
// not a regular one.
#include <gtest/gtest.h>

#include "hostile/hostile_fixture.h"

namespace {

using hostile::Outcome;
using hostile::System;
using testsupport::Bytes;

// FD.Sys as the system has it, with its three path fields given.
Bytes FdSys(const std::string& systemDir, const std::string& requestList, const std::string& aliasList) {
  using namespace testsupport;
  return testsupport::FdSys({{kFdSysSystemDirectory, systemDir},
                             {kFdSysRequestDirectoryList, requestList},
                             {kFdSysRequestAliasList, aliasList}});
}

// Where a path comes from: an environment variable, or a field of FD.Sys.
enum class Where { kImVariable, kRaVariable, kSystemDirectory, kRequestList, kAliasList };

struct Case {
  const char* what;
  Where where;
  const char* plain;       // the path as the system has it
  std::function<int()> run;
  const char* written;     // the file the run writes, compared after it; or nothing
};


const std::vector<Case>& Cases() {
  using hostile::Callmark;
  using hostile::Convert;
  using hostile::Grabwise;
  static const std::vector<Case> cases = {
      {"callmark, system directory", Where::kSystemDirectory, "C:\\IM\\SYSTEM",
       [] { return hostile::AtRunTime([] { return Callmark({"#1", "RA", "/History"}); }); }, "IM/SYSTEM/Inbound.HIS"},
      {"callmark, RA", Where::kRaVariable, "C:\\RA", [] { return hostile::AtRunTime([] { return Callmark({"#1", "RA"}); }); },
       "IM/SYSTEM/LastCall.IM"},
      {"scrivane, IM", Where::kImVariable, "C:\\IM", [] { return hostile::ScrivaneAt(hostile::kRunTime); },
       "IM/IntrMail.TCF"},
      {"grabwise, IM", Where::kImVariable, "C:\\IM", [] { return Grabwise({"MAGIC"}); }, nullptr},
      {"grabwise, request list", Where::kRequestList, "C:\\IM\\REQDIRS.LST", [] { return Grabwise({"A.ZIP"}); },
       nullptr},
      {"grabwise, alias list", Where::kAliasList, "C:\\IM\\ALIAS.LST", [] { return Grabwise({"MAGIC"}); }, nullptr},
      {"quillbox conversion, RA", Where::kRaVariable, "C:\\RA",
       [] { return Convert(quillbox::ConvertRemoteAccess); }, "IM/SYSTEM/FOLDER.CFG"},
  };
  return cases;
}

// Sets the path, then runs the case in a child.
Outcome RunWith(const System& s, const Case& c, const std::string& path) {
  std::string systemDir = "C:\\IM\\SYSTEM", requestList = "C:\\IM\\REQDIRS.LST", aliasList = "C:\\IM\\ALIAS.LST";
  if (c.where == Where::kSystemDirectory) systemDir = path;
  if (c.where == Where::kRequestList) requestList = path;
  if (c.where == Where::kAliasList) aliasList = path;
  s.Put("IM/FD.Sys", FdSys(systemDir, requestList, aliasList));
  const char* variable = c.where == Where::kImVariable ? "IM" : c.where == Where::kRaVariable ? "RA" : nullptr;
  return s.Run([&] {
    std::optional<testsupport::ScopedEnv> set;
    if (variable != nullptr) set.emplace(variable, path);
    return c.run();
  });
}

// What a run gave: its exit code, its standard error and the file it wrote.
struct Result {
  Outcome outcome;
  std::string written;
  bool operator==(const Result&) const = default;
};

Result RunCase(const Case& c, const std::string& path, const std::function<void(System&)>& prepare = {}) {
  System s;
  if (prepare) prepare(s);
  Result r{RunWith(s, c, path), c.written != nullptr ? s.Get(c.written) : std::string()};
  r.outcome.out.clear();  // the screen shows the path as given
  return r;
}

TEST(DosRules, DotDotNeverClimbsAboveTheDrivesRoot) {
  for (const Case& c : Cases()) {
    SCOPED_TRACE(c.what);
    const std::string plain = c.plain;
    const Result want = RunCase(c, plain);
    ASSERT_TRUE(want.outcome.finished) << want.outcome;
    // "C:\..\..\..\IM" is C:\IM, and "C:\IM\..\..\RA" is C:\RA.
    const std::string climbing = "C:\\..\\..\\..\\" + plain.substr(3);
    EXPECT_EQ(RunCase(c, climbing), want) << climbing;
    const std::string down = "C:\\IM\\..\\..\\" + plain.substr(3);
    EXPECT_EQ(RunCase(c, down), want) << down;
  }
}

// The issue's own case: a system directory that climbs to a host folder
// outside the drive finds nothing there and writes nothing there.
TEST(DosRules, APathClimbingOutOfTheDriveWritesNothingOutside) {
  System s;
  testsupport::TempDir outside;
  testsupport::WriteFile(outside / "LastCall.IM", Bytes(84, 0xEE));
  testsupport::WriteFile(outside / "Inbound.HIS", Bytes());
  // Enough steps up to reach the host's root from the drive's folder, then
  // down to the other folder (without its drive letter on Windows).
  std::string climb = "C:";
  for (int i = 0; i < 4; ++i) climb += "\\..";
  for (char ch : "/" + outside.path.relative_path().string()) climb += ch == '/' ? '\\' : ch;
  climb += "\\";
  s.Put("IM/FD.Sys", FdSys(climb, "C:\\IM\\REQDIRS.LST", "C:\\IM\\ALIAS.LST"));
  Outcome o = s.Run([] { return hostile::Callmark({"#1", "RA", "/History"}); });
  ASSERT_TRUE(o.finished) << o;
  EXPECT_EQ(o.code, 1) << o;
  EXPECT_NE(o.out.find("LastCall.IM Not Found!"), std::string::npos) << o;
  EXPECT_EQ(testsupport::ReadFile(outside / "LastCall.IM"), Bytes(84, 0xEE).Str());
  EXPECT_EQ(testsupport::ReadFile(outside / "Inbound.HIS"), "");
}

TEST(DosRules, ATrailingDotOnANameIsDropped) {
  for (const Case& c : Cases()) {
    SCOPED_TRACE(c.what);
    const std::string plain = c.plain;
    const Result want = RunCase(c, plain);
    // Every name of the path with a dot behind it: "C:\IM.\SYSTEM.".
    std::string dotted;
    for (std::size_t i = 0; i < plain.size(); ++i) {
      if (plain[i] == '\\' && i > 2) dotted += '.';
      dotted += plain[i];
    }
    dotted += '.';
    EXPECT_EQ(RunCase(c, dotted), want) << dotted;
  }
}

// The lists Grabwise reads by the names FD.Sys gives: a device name there
// opens no host file of that name, even where one stands in the folder.
TEST(DosRules, ADeviceNameIsNeverAHostFile) {
  const std::vector<Case>& cases = Cases();
  const Case& requestList = cases[4];
  const Case& aliasList = cases[5];
  struct Row {
    const Case& c;
    const char* device;
    const char* sameAs;  // the path whose run the device's run gives
    std::function<void(System&)> prepare;
  };
  const auto emptyList = [](System& s) { s.Put("IM/EMPTY.LST", Bytes()); };
  const Row rows[] = {
      // NUL reads as an empty file.
      {requestList, "C:\\IM\\NUL", "C:\\IM\\EMPTY.LST", emptyList},
      {requestList, "C:\\IM\\nul.lst", "C:\\IM\\EMPTY.LST", emptyList},
      {aliasList, "C:\\IM\\NUL", "C:\\IM\\EMPTY.LST", emptyList},
      // Any other device is a file that cannot be opened, as a missing one.
      {requestList, "C:\\IM\\CON", "C:\\IM\\GONE.LST", {}},
      {requestList, "C:\\IM\\LPT1.LST", "C:\\IM\\GONE.LST", {}},
      {aliasList, "C:\\IM\\AUX", "C:\\IM\\GONE.LST", {}},
      {aliasList, "C:\\IM\\com3.dat", "C:\\IM\\GONE.LST", {}},
      {aliasList, "C:\\IM\\Prn", "C:\\IM\\GONE.LST", {}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string(row.c.what) + " " + row.device);
    System s;
    // A host file named like the device, holding a list that would match.
    std::string hostName = std::string(row.device).substr(6);
    s.Put("IM/" + hostName, Bytes().Raw(0, row.c.where == Where::kAliasList ? "MAGIC C:\\FILES\\A.ZIP\r\n" : "C:\\FILES\r\n"));
    if (row.prepare) row.prepare(s);
    Outcome want = RunWith(s, row.c, row.sameAs);
    Outcome got = RunWith(s, row.c, row.device);
    ASSERT_TRUE(got.finished) << got;
    EXPECT_EQ(got.code, want.code) << got;
    // The screen names the list as given; past that it is the same.
    const std::string shown = std::string(row.device), same = std::string(row.sameAs);
    std::string wantOut = want.out, wantErr = want.err;
    for (std::string* text : {&wantOut, &wantErr})
      for (std::size_t at = text->find(same); at != std::string::npos; at = text->find(same, at + shown.size()))
        text->replace(at, same.size(), shown);
    EXPECT_EQ(got.out, wantOut);
    EXPECT_EQ(got.err, wantErr);
  }
}

}  // namespace
