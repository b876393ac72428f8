// Callmark's watch beside a real DOS emulator: DOSBox, run headless, copies
// caller files into the BBS folder of the drive it mounts as C:, while the
// built callmark watches on the host. DOSBox then lists the mailer's folder,
// to show that what Callmark wrote is there under its DOS names.
#include <gtest/gtest.h>

#ifdef _WIN32
// DOSBox is started headless by the test and beside it the Linux build.
TEST(CallmarkDosbox, EachCallDosboxWritesIsRecordedOnce) {
  GTEST_SKIP() << "needs DOSBox started headless beside the Linux build, which the tests under wine do not have";
}
#else

#include <sys/stat.h>

#include <cstdlib>
#include <iostream>

#include "callmark/callmark_fixture.h"
#include "callmark/dosbox_support.h"
#include "callmark/watch_child.h"

namespace {

using namespace testsupport;

// One DOSBox run: mounts `driveC` as C:, runs the commands, exits. Its exit
// code, or -1 when it had not ended after 60 s.
int RunDosbox(const TempDir& home, const std::filesystem::path& driveC, const std::vector<std::string>& commands) {
  WriteFile(home / "dosbox.conf", DosboxConf(driveC, commands));
  return WaitForEnd(StartDosbox(home.path), 60);
}

double ModifiedSeconds(const std::filesystem::path& p) {
  struct stat st {};
  stat(p.c_str(), &st);
  return static_cast<double>(st.st_mtim.tv_sec) + static_cast<double>(st.st_mtim.tv_nsec) / 1e9;
}

// A LastCall.BBS record of line 1: name at 1, location at 73, the words at 99 and 101.
Bytes RaCall(const std::string& name, const std::string& location, std::uint16_t a) {
  return Bytes(118, 0x33).U8(0, 1).P(1, name).P(73, location).U16(99, a).U16(101, 1);
}

// A line of a DOS directory listing: the 8.3 name in its two columns,
// then the size in bytes.
bool Listed(const std::string& listing, const std::string& name83, const std::string& size) {
  for (std::size_t at = listing.find(name83); at != std::string::npos; at = listing.find(name83, at + 1)) {
    if (at != 0 && listing[at - 1] != '\n') continue;
    std::size_t first = listing.find_first_not_of(' ', at + name83.size());
    if (first != std::string::npos && listing.compare(first, size.size() + 1, size + " ") == 0) return true;
  }
  return false;
}

TEST(CallmarkDosbox, EachCallDosboxWritesIsRecordedOnce) {
  if (!ProgramOnPath("dosbox")) GTEST_SKIP() << "dosbox is not installed (Debian package dosbox): the emulator test is skipped";
  CallmarkSystem s;
  TempDir home;
  std::filesystem::create_directories(s.root / "RA");  // the BBS's first call makes LASTCALL.BBS
  WatchChild w(s.root / "watch-errors.txt", [] {
    execl(CALLMARK_PROGRAM, "callmark", "--watch", "#1", "RA", "/History", static_cast<char*>(nullptr));
  });
  ASSERT_TRUE(w.WaitFor("     Waiting for C:\\RA\\LastCall.BBS to be made\n")) << w.text << w.Errors();

  struct Call {
    const char* file;
    const char* name;
    const char* location;
    std::uint16_t detailA;
    int copies;  // a hook firing more than once for the call
  } calls[] = {
      {"CALL1.BBS", "Ann Arbor", "Oslo", 10, 1},
      {"CALL2.BBS", "Bea Baker", "Bergen", 11, 1},
      {"CALL3.BBS", "Cid Carter", "Troms\x94", 12, 3},
  };
  std::size_t recorded = 0;
  for (const Call& c : calls) {
    // Written now, so that its stamp is not older than the last record.
    WriteFile(s.root / "CALLS" / c.file, RaCall(c.name, c.location, c.detailA));
    std::vector<std::string> commands(static_cast<std::size_t>(c.copies),
                                      std::string("copy C:\\CALLS\\") + c.file + " C:\\RA\\LASTCALL.BBS");
    ASSERT_EQ(RunDosbox(home, s.root.path, commands), 0) << c.file << ": " << ReadFile(home / "dosbox.log");
    ++recorded;
    ASSERT_TRUE(w.WaitFor("  #1 RA  ", recorded)) << c.file << ": " << w.text << w.Errors();
    EXPECT_TRUE(w.StaysQuiet(1500)) << c.file << ": one record per call: " << w.text;

    std::string lastCall = ReadFile(s.Sys("LastCall.IM"));
    Bytes expected = LastCallBytes(c.name, c.location, 1, c.detailA, 1, 0, 0);
    EXPECT_EQ(lastCall.substr(0, 80), expected.Str().substr(0, 80)) << c.file;
    std::string history = ReadFile(s.Sys("Inbound.HIS"));
    ASSERT_EQ(history.size(), recorded * 102) << c.file;
    // The history record: the name's length at 20, the name at 21.
    std::string name = c.name;
    EXPECT_EQ(history.substr((recorded - 1) * 102 + 20, 1 + name.size()), static_cast<char>(name.size()) + name)
        << c.file;
    double latency = ModifiedSeconds(s.Sys("LastCall.IM")) - ModifiedSeconds(s.root / "RA/LASTCALL.BBS");
    std::cout << c.file << ": recorded " << latency << " s after DOSBox wrote it\n";
  }
  EXPECT_EQ(w.Count("  #1 RA  "), 3u) << w.text;
  EXPECT_EQ(w.Stop(), 0);
  EXPECT_EQ(w.Errors(), "");

  // DOS sees the mailer's files as the mailer would.
  ASSERT_EQ(RunDosbox(home, s.root.path, {"dir C:\\IM\\SYSTEM > C:\\DIR.TXT"}), 0) << ReadFile(home / "dosbox.log");
  std::string listing = ReadFile(s.root / "DIR.TXT");
  EXPECT_TRUE(Listed(listing, "LASTCALL IM ", "84")) << listing;
  EXPECT_TRUE(Listed(listing, "INBOUND  HIS", "306")) << listing;
}

}  // namespace

#endif
