// Callmark's watch: the loop in a forked child of the test, the caller file
// changed by the test as a BBS would change it, what the watch records
// read from its output and from the mailer's files.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <thread>

#include "lastcall/callmark_fixture.h"
#include "lastcall/watch_child.h"

namespace {

using namespace testsupport;

// A LastCall.BBS record of line 1: name at 1, location at 73, the words at 99 and 101.
Bytes RaCall(const std::string& name, const std::string& location, std::uint16_t a) {
  return Bytes(118, 0x33).U8(0, 1).P(1, name).P(73, location).U16(99, a).U16(101, 1);
}


constexpr const char* kRecorded = "  #1 RA  ";

TEST(CallmarkWatch, WaitsForTheFileToBeQuietThenRecordsEachCallOnce) {
  CallmarkSystem s;
  WriteFile(s.root / "RA/LastCall.BBS", RaCall("Old Caller", "Nowhere", 5));
  SetModified(s.root / "RA/LastCall.BBS", kOldTime - 10);
  WatchChild w(s, {"--watch", "#1", "RA", "/History"});
  ASSERT_TRUE(w.WaitFor("     Waiting for calls in C:\\RA\\LastCall.BBS\n")) << w.text;
  EXPECT_EQ(w.text.find("Callmark ∙ InterMail/Remote Access Last Caller Utility ∙ v .90\n"), 0u) << w.text;
  EXPECT_TRUE(w.StaysQuiet(300)) << "nothing is recorded before a change: " << w.text;

  // A BBS writing the file in three goes: one update, with what it wrote last.
  WriteFile(s.root / "RA/LastCall.BBS", RaCall("Ann", "Oslo", 10));
  Pause(250);
  WriteFile(s.root / "RA/LastCall.BBS", RaCall("Bea", "Bergen", 11));
  Pause(250);
  WriteFile(s.root / "RA/LastCall.BBS", RaCall("Cid", "Troms\x94", 12));
  auto lastWrite = Clock::now();
  ASSERT_TRUE(w.WaitFor(kRecorded)) << w.text << w.Errors();
  auto waited = Clock::now() - lastWrite;
  EXPECT_GE(waited, std::chrono::milliseconds(950));
  EXPECT_NE(w.text.find(std::string(kRecorded) + "Cid, Troms\xC3\xB6\n"), std::string::npos) << w.text;
  EXPECT_EQ(ReadFile(s.Sys("LastCall.IM")).substr(0, 4), std::string("\x1E" "Cid", 4));
  EXPECT_EQ(ReadFile(s.Sys("Inbound.HIS")).size(), 102u);

  // The next call.
  WriteFile(s.root / "RA/LastCall.BBS", RaCall("Dan", "", 13));
  ASSERT_TRUE(w.WaitFor(kRecorded, 2)) << w.text << w.Errors();
  EXPECT_NE(w.text.find(std::string(kRecorded) + "Dan\n"), std::string::npos) << w.text;
  EXPECT_EQ(ReadFile(s.Sys("Inbound.HIS")).size(), 204u);

  // Other files of the BBS, and the watch's own writes, are no call.
  WriteFile(s.root / "RA/Users.BBS", Bytes(10, 1));
  EXPECT_TRUE(w.StaysQuiet(1600)) << w.text;
  EXPECT_EQ(ReadFile(s.Sys("Inbound.HIS")).size(), 204u);
  EXPECT_EQ(w.Stop(), 0);
  EXPECT_EQ(w.Errors(), "");
}

// The file as a BBS may come to write it: renamed over the old one, made
// after the watch started, its folder made later, spelt in capitals.
TEST(CallmarkWatch, SeesAFileReplacedOrMadeLater) {
  struct Case {
    const char* what;
    void (*before)(CallmarkSystem&);
    const char* waiting;
    void (*call)(CallmarkSystem&);
  } cases[] = {
      {"renamed over the old one",
       [](CallmarkSystem& s) { WriteFile(s.root / "RA/LastCall.BBS", RaCall("Old", "", 5)); },
       "     Waiting for calls in C:\\RA\\LastCall.BBS\n",
       [](CallmarkSystem& s) {
         WriteFile(s.root / "RA/LastCall.new", RaCall("Ann", "Oslo", 10));
         std::filesystem::rename(s.root / "RA/LastCall.new", s.root / "RA/LastCall.BBS");
       }},
      {"made later", [](CallmarkSystem& s) { std::filesystem::create_directories(s.root / "RA"); },
       "     Waiting for C:\\RA\\LastCall.BBS to be made\n",
       [](CallmarkSystem& s) { WriteFile(s.root / "RA/LASTCALL.BBS", RaCall("Ann", "Oslo", 10)); }},
      {"its folder made later", [](CallmarkSystem&) {},
       "     Waiting for the folder of C:\\RA\\LastCall.BBS to be made\n",
       [](CallmarkSystem& s) { WriteFile(s.root / "RA/LastCall.BBS", RaCall("Ann", "Oslo", 10)); }},
      {"its folder replaced",
       [](CallmarkSystem& s) { WriteFile(s.root / "RA/LastCall.BBS", RaCall("Old", "", 5)); },
       "     Waiting for calls in C:\\RA\\LastCall.BBS\n",
       [](CallmarkSystem& s) {
         std::filesystem::remove_all(s.root / "RA");
         Pause(100);
         WriteFile(s.root / "RA/LastCall.BBS", RaCall("Ann", "Oslo", 10));
       }},
  };
  for (const Case& c : cases) {
    CallmarkSystem s;
    c.before(s);
    WatchChild w(s, {"--watch", "#1", "ra", "/history"});
    ASSERT_TRUE(w.WaitFor(c.waiting)) << c.what << ": " << w.text;
    c.call(s);
    EXPECT_TRUE(w.WaitFor(std::string(kRecorded) + "Ann, Oslo\n")) << c.what << ": " << w.text << w.Errors();
    EXPECT_EQ(ReadFile(s.Sys("LastCall.IM")).substr(0, 4), std::string("\x1E" "Ann", 4)) << c.what;
    EXPECT_EQ(ReadFile(s.Sys("Inbound.HIS")).size(), 102u) << c.what;
    EXPECT_EQ(w.Stop(), 0) << c.what;
  }
}

// A failed update is reported and the watch goes on to the next call.
TEST(CallmarkWatch, AFailedUpdateIsReportedAndTheWatchGoesOn) {
  struct Case {
    const char* what;
    void (*spoil)(CallmarkSystem&);
    void (*mend)(CallmarkSystem&);
    const char* out;     // on standard output, once
    const char* errors;  // on standard error
    bool spoilIsTheCall;   // else a call follows the spoiling
  } cases[] = {
      {"missing last-call file", [](CallmarkSystem& s) { std::filesystem::remove(s.Sys("LastCall.IM")); },
       [](CallmarkSystem& s) { WriteFile(s.Sys("LastCall.IM"), Bytes(84, 0xEE)); },
       "     C:\\IM\\SYSTEM\\LastCall.IM Not Found!\n", "", false},
      {"missing FD.Sys", [](CallmarkSystem& s) { std::filesystem::rename(s.root / "IM/FD.Sys", s.root / "FD.Off"); },
       [](CallmarkSystem& s) { std::filesystem::rename(s.root / "FD.Off", s.root / "IM/FD.Sys"); },
       "     C:\\IM\\FD.Sys Not Found!\n", "", false},
      {"caller file without a record",
       [](CallmarkSystem& s) { WriteFile(s.root / "RA/LastCall.BBS", Bytes(50, 1)); }, [](CallmarkSystem&) {}, "",
       "Runtime error 100: disk read error reading C:\\RA\\LastCall.BBS\n", true},
  };
  for (const Case& c : cases) {
    CallmarkSystem s;
    WriteFile(s.root / "RA/LastCall.BBS", RaCall("Old", "", 5));
    WatchChild w(s, {"--watch", "#1", "RA"});
    ASSERT_TRUE(w.WaitFor("Waiting for calls")) << c.what << ": " << w.text;
    c.spoil(s);
    if (!c.spoilIsTheCall) WriteFile(s.root / "RA/LastCall.BBS", RaCall("Ann", "Oslo", 10));
    if (*c.out != '\0') {
      EXPECT_TRUE(w.WaitFor(c.out)) << c.what << ": " << w.text;
    }
    if (*c.errors != '\0') {
      auto end = Clock::now() + std::chrono::seconds(10);
      while (w.Errors().find(c.errors) == std::string::npos && Clock::now() < end) Pause(50);
      EXPECT_NE(w.Errors().find(c.errors), std::string::npos) << c.what << ": " << w.Errors();
    }
    c.mend(s);
    SetModified(s.Sys("LastCall.IM"), kOldTime);
    WriteFile(s.root / "RA/LastCall.BBS", RaCall("Bea", "Bergen", 11));
    EXPECT_TRUE(w.WaitFor(std::string(kRecorded) + "Bea, Bergen\n")) << c.what << ": " << w.text << w.Errors();
    if (*c.out != '\0') {
      EXPECT_EQ(w.Count(c.out), 1u) << c.what << ": " << w.text;
    }
    EXPECT_EQ(w.Stop(), 0) << c.what;
  }
}

TEST(CallmarkWatch, SigintAndSigtermEndTheWatchWithZero) {
  for (int sig : {SIGTERM, SIGINT}) {
    CallmarkSystem s;
    WriteFile(s.root / "RA/LastCall.BBS", RaCall("Old", "", 5));
    WatchChild w(s, {"--watch", "#1", "RA"});
    ASSERT_TRUE(w.WaitFor("Waiting for calls")) << sig;
    EXPECT_EQ(w.Stop(sig), 0) << sig;
    // A stop while the file is still changing ends the watch before the update.
    WatchChild again(s, {"--watch", "#1", "RA", "/History"});
    ASSERT_TRUE(again.WaitFor("Waiting for calls")) << sig;
    WriteFile(s.root / "RA/LastCall.BBS", RaCall("Ann", "Oslo", 10));
    Pause(200);
    EXPECT_EQ(again.Stop(sig), 0) << sig;
    EXPECT_EQ(ReadFile(s.Sys("LastCall.IM")), std::string(84, '\xEE')) << sig;
    EXPECT_EQ(ReadFile(s.Sys("Inbound.HIS")), "") << sig;
  }
}

TEST(CallmarkWatch, WildCatNodeInfoFromMakeWild) {
  CallmarkSystem s;
  WriteFile(s.root / "WC/MakeWild.Dat", Bytes(200, 0).P(163, "C:\\WCDATA"));
  std::filesystem::create_directories(s.root / "WCDATA");
  WatchChild w(s, {"--watch", "#1", "WC"});
  ASSERT_TRUE(w.WaitFor("     Waiting for C:\\WCDATA\\NodeInfo.Dat to be made\n")) << w.text;
  EXPECT_EQ(w.text.find("Callmark ∙ InterMail/WildCat! Last Caller Utility ∙ v .90\n"), 0u) << w.text;
  // The record of node 1 at 238: name at 15, location at 41, words at 118 and 152.
  Bytes nodeInfo(2 * 238, 0);
  nodeInfo.P(238 + 15, "Wendy").P(238 + 41, "Perth").U16(238 + 118, 7).U16(238 + 152, 8);
  WriteFile(s.root / "WCDATA/NodeInfo.Dat", nodeInfo);
  EXPECT_TRUE(w.WaitFor("  #1 WC  Wendy, Perth\n")) << w.text << w.Errors();
  EXPECT_EQ(w.Stop(), 0);
}

TEST(CallmarkWatch, BadCommandLinesShowTheUsageAndEndWithOne) {
  const std::vector<std::vector<std::string>> lines = {
      {"--watch"}, {"--watch", "#1"}, {"--watch", "#1", "FAX"}, {"--watch", "#1", "fax", "/History"},
      {"--watch", "1", "RA"}, {"--watch", "#1", "PCBOARD"}, {"--watch", "RA", "#1"},
  };
  for (const auto& line : lines) {
    CallmarkSystem s;
    EXPECT_EQ(s.Run(line), 1) << line.size();
    EXPECT_NE(s.out.find("          Callmark #node bbsmode [/History]\n"), std::string::npos);
  }
  // A WildCat! watch without MakeWild.Dat cannot know its file.
  CallmarkSystem s;
  EXPECT_EQ(s.Run({"--watch", "#1", "WC"}), 1);
  EXPECT_NE(s.out.find("MakeWild.Dat Not Found!\n"), std::string::npos) << s.out;
}

}  // namespace
