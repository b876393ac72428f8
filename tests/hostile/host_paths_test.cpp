// Rule: a directory setting that begins with "/" is a host path and is
// used whole, however long: the paths built from it are not cut. A run
// given the system's folders as long host paths does what it does with
// their DOS names.
#include <gtest/gtest.h>

#include "hostile/hostile_fixture.h"

#ifdef _WIN32

// A host path there is a drive's or a share's, of other rules; a folder
// setting beginning with "/" names none.
constexpr const char* kNeedsSlashPaths = "needs host paths that begin with \"/\", which Windows does not have";
TEST(HostPaths, ALongHostPathIsUsedWhole) { GTEST_SKIP() << kNeedsSlashPaths; }
TEST(HostPaths, AMissingFileIsNamedByItsWholeHostPath) { GTEST_SKIP() << kNeedsSlashPaths; }

#else

namespace {

using hostile::Outcome;
using hostile::System;
using testsupport::Bytes;

struct Case {
  const char* what;
  const char* variable;  // set to the folder; "FD.Sys" for its system directory
  const char* folder;    // below C:
  std::function<int()> run;
  const char* written;   // the file the run writes; or nothing
};


const std::vector<Case>& Cases() {
  using hostile::Callmark;
  using hostile::Convert;
  using hostile::Grabwise;
  static const std::vector<Case> cases = {
      {"callmark, IM", "IM", "IM", [] { return hostile::AtRunTime([] { return Callmark({"#1", "RA", "/History"}); }); },
       "IM/SYSTEM/Inbound.HIS"},
      {"callmark, RA", "RA", "RA", [] { return hostile::AtRunTime([] { return Callmark({"#1", "RA"}); }); }, "IM/SYSTEM/LastCall.IM"},
      {"callmark, system directory", "FD.Sys", "IM/SYSTEM", [] { return hostile::AtRunTime([] { return Callmark({"#1", "RA"}); }); },
       "IM/SYSTEM/LastCall.IM"},
      {"scrivane, IM", "IM", "IM", [] { return hostile::ScrivaneAt(hostile::kRunTime); }, "IM/IntrMail.TCF"},
      {"grabwise, IM", "IM", "IM", [] { return Grabwise({"MAGIC"}); }, nullptr},
      {"grabwise, system directory", "FD.Sys", "IM/SYSTEM", [] { return Grabwise({"B.ZIP", "!WRONG"}); }, nullptr},
      {"quillbox conversion, RA", "RA", "RA", [] { return Convert(quillbox::ConvertRemoteAccess); },
       "IM/SYSTEM/FOLDER.CFG"},
      {"quillbox conversion, QBBS", "QBBS", "QBBS", [] { return Convert(quillbox::ConvertQuickBbs); },
       "IM/SYSTEM/FOLDER.CFG"},
      {"quillbox conversion, FMAIL", "FMAIL", "FMAIL", [] { return Convert(quillbox::ConvertFMail); },
       "IM/SYSTEM/FOLDER.CFG"},
  };
  return cases;
}

struct Result {
  Outcome outcome;
  std::string written;
  bool operator==(const Result&) const = default;
};

// Runs the case with the folder named by `value` (a DOS text or a host
// path); `hostValue` tells how the system directory gets it.
Result RunWith(const System& s, const Case& c, const std::string& value) {
  if (std::string(c.variable) == "FD.Sys") {
    using namespace testsupport;
    s.Put("IM/FD.Sys", FdSys({{kFdSysSystemDirectory, value},
                              {kFdSysRequestDirectoryList, "C:\\IM\\REQDIRS.LST"},
                              {kFdSysRequestAliasList, "C:\\IM\\ALIAS.LST"}}));
  }
  Outcome o = s.Run([&] {
    if (std::string(c.variable) != "FD.Sys") setenv(c.variable, value.c_str(), 1);
    return c.run();
  });
  return {o, c.written != nullptr ? s.Get(c.written) : std::string()};
}

TEST(HostPaths, ALongHostPathIsUsedWhole) {
  for (const Case& c : Cases()) {
    SCOPED_TRACE(c.what);
    std::string dos = std::string("C:\\") + c.folder;
    for (char& ch : dos)
      if (ch == '/') ch = '\\';
    Result want;
    {
      System s;
      want = RunWith(s, c, dos);
      ASSERT_TRUE(want.outcome.finished) << want.outcome;
    }
    System s;
    // A folder of the drive reached through a long name: past 67
    // characters, and as long as FD.Sys's 71-character field lets it be.
    const bool field = std::string(c.variable) == "FD.Sys";
    const std::size_t length = field ? 71 : 120;
    const std::string tail = std::string("/") + c.folder;
    const std::size_t linkLength = length - s.root.str().size() - 1 - tail.size();
    const std::string link(linkLength, 'L');
    ASSERT_EQ(symlink(".", s.Path(link).c_str()), 0);
    const std::string host = s.root.str() + "/" + link + tail;
    ASSERT_EQ(host.size(), length);
    Result got = RunWith(s, c, host);
    EXPECT_EQ(got.outcome.code, want.outcome.code) << got.outcome;
    EXPECT_EQ(got.outcome.err, want.outcome.err);
    EXPECT_EQ(got.written, want.written);
    if (c.written == nullptr) {
      EXPECT_EQ(got.outcome.out, want.outcome.out);
    }
  }
}

// A missing file under a long host folder is named whole.
TEST(HostPaths, AMissingFileIsNamedByItsWholeHostPath) {
  System s;
  const std::string im = s.root.str() + "/" + std::string(80, 'M');
  std::filesystem::create_directories(im);
  Outcome o = s.Run([&] {
    setenv("IM", im.c_str(), 1);
    return hostile::Scrivane();
  });
  EXPECT_EQ(o.code, 1) << o;
  EXPECT_NE(o.out.find("     " + im + "\\FD.Sys Not Found!"), std::string::npos) << o;
}

}  // namespace

#endif
